// Makes and reads the documents of the journey tests through the program's
// own conversion library:
//
//   qz_journey_doc <program folder> <source> <destination>
//
// converts a document into another format by way of the library's MDF (an
// HTML file into a DOCX, a DOCX into plain text to read it back). The
// answer is 0 when both steps completed, 1 otherwise, with the library's
// code on standard error.
#include <cstdio>
#include <filesystem>
#include <string>

#include "documents/MdfConvertFile.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: qz_journey_doc <program folder> <source> <destination>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    SetMdfConvertLibraryForTest((fs::absolute(argv[1]) / kMdfConvertLibrary).string());
    const std::string mdf = std::string(argv[3]) + ".mdf";
    int32_t code = MdfConvertFile(argv[2], mdf.c_str());
    if (code <= 1)
        code = MdfConvertFile(mdf.c_str(), argv[3]);
    std::error_code ignored;
    fs::remove(mdf, ignored);
    if (code > 1) {
        std::fprintf(stderr, "qz_journey_doc: conversion failed with code %d\n", int(code));
        return 1;
    }
    return 0;
}
