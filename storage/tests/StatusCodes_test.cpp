// Storage answers in four sets of status codes: the single-file reader's,
// the table's, the keyed store's (carried in table codes above a base) and
// the shared statuses of core/Status.h. Each set becomes the table's where
// it enters; what a dictionary's error says of its file (the fault that
// leaves a pair out) is read from table codes alone. These tables hold
// what each code gives the caller.

#include "storage/Dictionary700.h"
#include "storage/Dictionary700File.h"
#include "storage/DictionaryBase.h"
#include "storage/TableError.h"

#include <gtest/gtest.h>

#include "core/Status.h"
#include "platform/kit/Kit.h"
#include "storage/tests/MemoryDictionary.h"

namespace {

// Each code, the fault a dictionary of table codes reads in it, and the
// fault the single-file dictionary reads in it (whose errors are the
// reader's codes, sharing the numbers 3 and 6 with table codes that say
// nothing of the file).
TEST(StatusCodes, WhatEachCodeSaysOfADictionarysFile) {
    struct Case {
        const char* what;
        int code;
        int16_t tableCoded;
        int16_t singleFile;
    } cases[] = {
        {"success", 0, 0, 0},
        {"reader: a read past the end of the data", DICT700_READ_ERROR, 0, TBL_CORRUPT_FILE},
        {"reader: not open; table: record not found", 3, 0, TBL_READ_ERROR},
        {"reader: a damaged block; table: record locked", 6, 0, TBL_CORRUPT_FILE},
        {"table: end of table", TBL_ENDOFTABLE, 0, 0},
        {"table: cannot open", TBL_CANT_OPEN, TBL_READ_ERROR, TBL_READ_ERROR},
        {"table: no memory", TBL_MEMORY, 0, 0},
        {"table: bad version", TBL_BAD_VERSION, TBL_CORRUPT_FILE, TBL_CORRUPT_FILE},
        {"table: bad resources", TBL_BAD_RESOURCES, TBL_CORRUPT_FILE, TBL_CORRUPT_FILE},
        {"table: file not found", TBL_FILE_NOT_FOUND, TBL_READ_ERROR, TBL_READ_ERROR},
        {"table: not a store file", TBL_NOT_CTREE_FILE, TBL_CORRUPT_FILE, TBL_CORRUPT_FILE},
        {"table: damaged", TBL_CORRUPT_FILE, TBL_CORRUPT_FILE, TBL_CORRUPT_FILE},
        {"table: write error", TBL_WRITE_ERROR, 0, 0},
        {"table: read error", TBL_READ_ERROR, TBL_READ_ERROR, TBL_READ_ERROR},
        {"table: bad read file", TBL_BAD_READ_FILE, TBL_CORRUPT_FILE, TBL_CORRUPT_FILE},
        {"table: held by another", TBL_DATA_ALREADY_LOCKED, TBL_DATA_ALREADY_LOCKED,
         TBL_DATA_ALREADY_LOCKED},
        {"table: reserved name", TBL_RESERVED_NAME, 0, 0},
        {"table: disk full", TBL_DISK_FULL, TBL_DISK_FULL, TBL_DISK_FULL},
        {"the store's base itself", kTableKitBase, 0, 0},
        {"store: not a store file", kTableKitBase + kit::NotKitFile, TBL_CORRUPT_FILE,
         TBL_CORRUPT_FILE},
        {"store: damaged", kTableKitBase + kit::CorruptFile, TBL_CORRUPT_FILE, TBL_CORRUPT_FILE},
        {"store: read failed", kTableKitBase + kit::ReadFailed, TBL_READ_ERROR, TBL_READ_ERROR},
        {"store: bad position", kTableKitBase + kit::BadPosition, TBL_READ_ERROR, TBL_READ_ERROR},
        {"store: its last number", kTableKitBase + kit::NoFreeNumber, TBL_READ_ERROR,
         TBL_READ_ERROR},
        {"store: past its last number", kTableKitBase + kit::NoFreeNumber + 1, 0, 0},
        {"not supported by the dictionary", DICT_NOT_SUPPORTED, 0, 0},
        {"status: no memory", qzstatus::kNoMemory, 0, 0},
        {"status: damaged", qzstatus::kDamaged, TBL_CORRUPT_FILE, TBL_CORRUPT_FILE},
        {"status: limit exceeded", qzstatus::kLimitExceeded, 0, 0},
        {"a negative code", -1, 0, 0},
    };
    CMemoryDictionary tableCoded(1003, 1000); // the base's reading of table codes
    CDictionary700 singleFile(1003, 1000, "no-such-folder/XXGEN");
    for (const Case& c : cases) {
        const auto code = static_cast<int16_t>(c.code);
        EXPECT_EQ(tableCoded.FileFault(code), c.tableCoded) << c.what;
        EXPECT_EQ(FileFaultOf(code), c.tableCoded) << c.what;
        EXPECT_EQ(singleFile.FileFault(code), c.singleFile) << c.what;
    }
}

// The reader's codes as table codes, for the data file and the index file;
// a status that is no reader code passes as it is.
TEST(StatusCodes, TheReadersCodesAsTableCodes) {
    struct Case {
        int16_t reader;
        int16_t data;
        int16_t index;
    } cases[] = {
        {DICT700_OK, TBL_OK, TBL_OK},
        {DICT700_READ_ERROR, TBL_CORRUPT_FILE, TBL_READ_ERROR},
        {DICT700_NOT_OPEN, TBL_CANT_OPEN, TBL_CANT_OPEN},
        {DICT700_MALFORMED, TBL_CORRUPT_FILE, TBL_CORRUPT_FILE},
        {qzstatus::kNoMemory, qzstatus::kNoMemory, qzstatus::kNoMemory},
        {TBL_DISK_FULL, TBL_DISK_FULL, TBL_DISK_FULL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TableStatusOfReader(c.reader, EDict700Variant::Data), c.data) << c.reader;
        EXPECT_EQ(TableStatusOfReader(c.reader, EDict700Variant::Index), c.index) << c.reader;
    }
}

// Every number of the keyed store comes back out of the table code that
// carries it, and no table code of the table's own carries one.
TEST(StatusCodes, TheStoresNumbersRideAboveTheBase) {
    for (int kitError : {int{kit::KeyExists}, int{kit::FileNotFound}, int{kit::CorruptFile},
                         int{kit::ReadFailed}, int{kit::LockBusy}, int{kit::NoRecord},
                         int{kit::BadSuperfile}, int{kit::NoFreeNumber}}) {
        const int16_t code = TableCodeOfKit(kitError);
        EXPECT_EQ(code, kitError + 100) << "the number callers and messages have always seen";
        EXPECT_TRUE(CarriesKitError(code)) << kitError;
        EXPECT_EQ(KitErrorOfTableCode(code), kitError);
    }
    for (int code : {0, 2, 27, 35, int{TBL_DISK_FULL}, 100})
        EXPECT_FALSE(CarriesKitError(code)) << code;
}

} // namespace
