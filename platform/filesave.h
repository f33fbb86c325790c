// Whole-file saves: a file is written beside its final name and then moved
// over it, so that a failed or interrupted write leaves the file saved before.
#pragma once
#include <cstddef>
#include <cstdio>

// Writes the file at path: write(stream, context) fills a new temporary file
// beside it ("<path>.<process id>.new", created new: never a file or link
// that is there already) and returns false on a failure of its own.  When it, every write and the close succeed, the
// temporary takes the path's place; otherwise the temporary is removed and
// the file at path is left as it was.  True when the file was replaced.
bool platFileSave(const char* path, bool (*write)(FILE* stream, void* context), void* context);
// The same with the whole file's bytes.
bool platFileSaveBytes(const char* path, const void* bytes, size_t size);
