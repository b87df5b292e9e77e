# Makes the man page from the program's own --help text, so the two cannot drift:
#   cmake -DPROGRAM=<orvalis> -DVERSION=<v> -DOUTPUT=<orvalis.1> -P MakeManPage.cmake
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()

# roff: a backslash is \e, a minus is \-, and a line may not begin with "." or "'".
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")

# string(TIMESTAMP) honours SOURCE_DATE_EPOCH, for reproducible packages.
string(TIMESTAMP today "%Y-%m-%d" UTC)

file(WRITE "${OUTPUT}" ".TH ORVALIS 1 \"${today}\" \"Orvalis ${VERSION}\" \"User Commands\"
.SH NAME
orvalis \\- measure how disk space is used
.SH SYNOPSIS
.B orvalis
[\\fIoptions\\fR] [\\fIdirectory\\fR...]
.SH DESCRIPTION
Orvalis walks one or more directory trees and totals, for every directory, the bytes of its
files, the space they occupy, wasted space, dates, owners and counts, while it gathers
statistics by size, age, name length, attribute, hour, type, extension and owner. Without
.B /B
it opens its window; with it, it sizes, writes the outputs asked for and exits, for cron and
scripts.
.B Orvalis
is the same program.
.SH OPTIONS
The text below is what
.B orvalis \\-\\-help
prints.
.PP
.nf
.ft CR
${help}.ft R
.fi
.SH FILES
.TP
.I ~/.config/Orvalis/Orvalis.ini
settings (below \\fB$ORVALIS_HOME\\fR when that is set, and \\fB$XDG_CONFIG_HOME\\fR when set)
.TP
.I ~/.config/Orvalis/ADS.ini
database aliases
.TP
.I ~/.local/share/Orvalis/
input specifications, results, reports and the log (below \\fB$XDG_DATA_HOME\\fR when set)
.SH ENVIRONMENT
.TP
.B ORVALIS_HOME
a folder that holds everything the program writes (portable use, tests)
.SH SEE ALSO
.BR du (1),
.BR df (1)
")
