# SPDX-License-Identifier: MIT
# A test that the build cannot run: it says why, and CTest shows it as skipped.
# cmake -DWHY=<reason> -P left_out.cmake
message(FATAL_ERROR "${WHY}")
