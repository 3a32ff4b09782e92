// SPDX-License-Identifier: MIT
#pragma once

// Turn the ring of four distinct cells c1, c2, c3, c4 (c4 followed by c1) one step at a time,
// num_rotations steps; a count of zero or below turns nothing. A left step moves every value
// one cell toward c1 and the value of c1 to c4; a right step moves them toward c4 and the
// value of c4 to c1.
void rotate_left(char& c1, char& c2, char& c3, char& c4, int num_rotations);
void rotate_right(char& c1, char& c2, char& c3, char& c4, int num_rotations);
