# SPDX-License-Identifier: MIT
# A manual page as HTML, for a platform without man: the references to the pages in LINKED
# link to their HTML beside it, and the section headings render as headings, not as the
# links to themselves that mandoc makes of them.
# cmake -DMANDOC=<mandoc> -DPAGE=<page.1> -DHTML=<page.html> "-DLINKED=<name>;..." -P html_page.cmake
execute_process(COMMAND ${MANDOC} -T html ${PAGE} OUTPUT_VARIABLE html COMMAND_ERROR_IS_FATAL ANY)
list(JOIN LINKED "|" names)
string(REGEX REPLACE "<b>(${names})</b>\\(([0-9])\\)" "<a href=\"\\1.html\"><b>\\1</b>(\\2)</a>"
       html "${html}")
string(REPLACE "  </style>"
               "    h1.Sh, h2.Ss { font-size: 110%; }\n    a.permalink { color: inherit; text-decoration: none; }\n  </style>"
       html "${html}")
file(WRITE ${HTML} "${html}")
