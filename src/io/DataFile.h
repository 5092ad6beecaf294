// The workbook file (*.dlv): writer, reader and the choice by extension.
#pragma once
#include <string>

namespace dalvora {

class Host;
class Workbook;

// "data" and "data.txt" -> "data.dlv"; a dot in a folder name does not count.
std::string ForceDlvExtension(const std::string& path);
// True when the name ends in ".dlv" in any case.
bool IsDataFileName(const std::string& path);

// Forces the extension on name (changed in place), writes, clears Modified and
// Untitled. On failure says so through host, keeps Modified, returns false.
bool WriteDataFile(Workbook& wb, Host& host, std::string& name);
// Reads a data file into wb; on any fault says so and leaves wb as it was.
bool ReadDataFile(Workbook& wb, Host& host, const std::string& name);
// A data file by its extension, any other name by the text import.
bool LoadFile(Workbook& wb, Host& host, const std::string& name);

}  // namespace dalvora
