// The service log "borealog.txt": one line per step of the online-service
// glue and the patch download, written only while the network logging switch
// of the command line is on ("/logOn", "/logOnVerbose").  It lives in the
// user's state folder beside the other logs.
//
// Line: "HH:MM:SS " (UTC), the message cut to 200 characters, a line feed.
// The file is emptied when the glue starts and then begins with
// "Todays date is: <local date as %a %b %d %Y>".
//
// Every line is one open-append-close, so lines written by several threads
// never mix within a line.  Messages are the program's own formats; text
// from peers enters only as their arguments, and any control character
// becomes '?', so no argument can start a line of its own.
#pragma once

constexpr char BOREA_LOG_FILE_NAME[] = "borealog.txt";
constexpr int BOREA_LOG_MESSAGE_LENGTH = 200;

// With the switch on: empties the file and writes the date line.
void boreaLogOpen();
// With the switch on: writes one line and returns the append's result
// (0 when the file cannot be written); 0 when the switch is off.
int boreaLogPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Nothing: the file is never held open.
void boreaLogClose();
