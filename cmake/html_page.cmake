# SPDX-License-Identifier: MIT
# A manual page as HTML, for a platform without man.
# cmake -DMANDOC=<mandoc> -DPAGE=<page.1> -DHTML=<page.html> -P html_page.cmake
execute_process(COMMAND ${MANDOC} -T html ${PAGE} OUTPUT_FILE ${HTML} COMMAND_ERROR_IS_FATAL ANY)
