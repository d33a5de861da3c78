#pragma once

// The numbers of the program's resources, shared by the resource script and the window. The
// pictures are the artwork of the Qt window, compiled in as they are (PNG and JPEG).
#define SONVARK_MANIFEST 1
#define SONVARK_PICTURE_BACKGROUND 101
#define SONVARK_PICTURE_ICON 102
#define SONVARK_PICTURE_HOVER_ADD 110
#define SONVARK_PICTURE_HOVER_ADD_FOLDER 111
#define SONVARK_PICTURE_HOVER_REMOVE 112
#define SONVARK_PICTURE_HOVER_SETTING 113
#define SONVARK_PICTURE_HOVER_HELP 114
#define SONVARK_PICTURE_HOVER_EXIT 115
#define SONVARK_PICTURE_HOVER_CONVERT 116
#define SONVARK_PICTURE_HOVER_STOP 117
#define SONVARK_PICTURE_STOP 118
