// Starting helper programs by file name and ending running programs by name.
//
// Program names are given the way the rest of the code knows them, often with a
// Windows-style ".exe" ending ("Velarim.exe"); that ending is ignored everywhere here,
// so "Velarim.exe", "velarim" and "VELARIM.EXE" all name the program file "Velarim".
#pragma once

#include <QString>
#include <functional>

// Starts a program by its file name, detached and without arguments. A bare name is
// looked up in the folder of the running program first, then along PATH; a name with
// a folder is used as it is. Returns whether the program started; a missing or
// unstartable program is not reported in any other way.
bool StartProgram(const QString& fileName);

// Ends every running process of the current user whose executable name is the given
// name (case ignored, ".exe" ignored on both sides). A name with a folder must equal the
// process's whole executable path instead. A process is asked to end (SIGTERM); one that
// is still there after a short grace is killed (SIGKILL). The calling process itself is
// never ended. Returns the number of processes ended, 0 when none matched.
int KillTask(const QString& exeFileName);

// Whether at least one running process of the current user has that name, matched as
// KillTask matches it (the calling process included).
bool ProcessIsRunning(const QString& exeFileName);

// Opens a file with the desktop's program for it (the shell's "open" verb). Returns whether
// the desktop took it; a missing file is not opened and gives false. Tests replace the
// opener through ShellOpenHook().
bool ShellOpen(const QString& fileName);
std::function<bool(const QString& fileName)>& ShellOpenHook();
