// SPDX-License-Identifier: MIT
// The README's example dialogues, run through their programs: the session at a terminal, typed
// answer by answer, and the Windows example's piped line, whose bytes the programs read alike
// on every system. A README whose examples the programs no longer give fails here.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue.h"

namespace {

// The README's lines.
std::vector<std::string> readme_lines() {
    std::ifstream file(README_PATH);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    EXPECT_FALSE(lines.empty()) << "no README at " << README_PATH;
    return lines;
}

// The indented block of the README's lines that follows the line that starts with `opening`,
// each line without its indent of four blanks; the first line of the block is the command.
std::vector<std::string> block_after(const std::vector<std::string>& lines,
                                     const std::string& opening) {
    std::vector<std::string> block;
    std::size_t line = 0;
    while (line < lines.size() && lines[line].rfind(opening, 0) != 0) ++line;
    while (line < lines.size() && lines[line].rfind("    ", 0) != 0) ++line;
    for (; line < lines.size(); ++line) {
        if (lines[line].rfind("    ", 0) == 0) {
            block.push_back(lines[line].substr(4));
        } else if (!lines[line].empty()) {
            break;
        } else {
            block.emplace_back();
        }
    }
    while (!block.empty() && block.back().empty()) block.pop_back();
    EXPECT_FALSE(block.empty()) << "the README shows no example after \"" << opening << "\"";
    return block;
}

// The session: the command, then a prompt and its typed answer a line until a blank line, and
// the result lines.
TEST(Readme, ExampleSessionIsWhatTheTerminalShows) {
    const std::vector<std::string> session = block_after(readme_lines(), "## An example session");
    ASSERT_GE(session.size(), 2u);
    ASSERT_EQ(session[0].rfind("$ build/release/bin/", 0), 0u) << session[0];
    const std::string program = session[0].substr(session[0].rfind('/') + 1);
    SKIP_FOR_WINDOWS_PROGRAM(program_path(program), "a Windows console is no pseudo-terminal");
    std::vector<Exchange> exchanges;
    std::string echoed;  // the answer typed last, which the terminal echoes before what follows
    std::size_t line = 1;
    for (; line < session.size() && !session[line].empty(); ++line) {
        const std::size_t answer = session[line].rfind(": ") + 2;
        exchanges.push_back(
            {echoed + session[line].substr(0, answer), session[line].substr(answer) + "\n"});
        echoed = session[line].substr(answer) + "\r\n";
    }
    std::string results = echoed;
    for (; line < session.size(); ++line) results += session[line] + "\r\n";
    exchanges.push_back({results, ""});
    EXPECT_TRUE(converse_on_terminal(program_path(program), exchanges));
}

// "C:\...> echo TEXT| PROGRAM.exe" and the line that it prints: cmd.exe's echo writes the text
// and a line end.
TEST(Readme, WindowsExampleLineIsWhatTheProgramPrints) {
    const std::vector<std::string> example =
        block_after(readme_lines(), "The zip holds one folder");
    std::size_t checked = 0;
    for (std::size_t line = 0; line + 1 < example.size(); ++line) {
        const std::size_t echo = example[line].find("> echo ");
        const std::size_t pipe = example[line].find("| ");
        if (echo == std::string::npos || pipe == std::string::npos) continue;
        const std::string text = example[line].substr(echo + 7, pipe - echo - 7);
        std::string program = example[line].substr(pipe + 2);
        program = program.substr(0, program.find(".exe"));
        EXPECT_EQ(run_program(program_path(program), text + "\r\n").output,
                  example[line + 1] + "\n")
            << example[line];
        ++checked;
    }
    EXPECT_GT(checked, 0u) << "the README's Windows example pipes nothing into a program";
}

}  // namespace
