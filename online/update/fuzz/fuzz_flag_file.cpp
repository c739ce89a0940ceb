// Downloaded flag increment files are outside input: any bytes, with or
// without a checksum that matches, must be applied whole or refused, never
// read outside a buffer or leave a transaction open. Every input runs inside
// a transaction of its own that is rolled back, so the database stays small.
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "authoring/flagfile/FlagFileWriter.h"
#include "core/data/XDatabase.h"
#include "online/update/FlagFileParser.h"
#include "testing/fuzz_drive.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

COVDatabase& Database() {
    static COVDatabase* db = [] {
        const std::string path = FuzzDriveC() + "/ov01k7.mdb";
        ov::authoring::WriteMainDatabase(path, ov::authoring::GenerateCorpus(40));
        auto* d = new COVDatabase;
        d->OpenHostPath(path, FALSE, FALSE);
        return d;
    }();
    return *db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // Most inputs get a checksum that matches, so the lines are read.
    if (size > 0 && data[0] != '!')
        bytes = ov::authoring::WithChecksum(bytes);
    PutFuzzFile("flg00001.inc", bytes);
    COVDatabase& db = Database();
    db.BeginTrans();
    try {
        CFlagFileParser parser(&db);
        parser.ParseFile("C:\\flg00001.inc", nullptr, nullptr);
    } catch (CException* e) {
        e->Delete();
    }
    // The file's own transaction was committed into this one or rolled back.
    if (!db.Rollback())
        __builtin_trap();
    return 0;
}
