#pragma once
// The main database, opened with the program's own checks and messages.
#include "platform/dao/afxdao.h"

// String 620: the main database's file name in the program folder (the
// name itself stands in when the program's strings are not loaded).
#define IDS_OV_MAIN_DATABASE 620
#define OV_MAIN_DATABASE_NAME "ov01k7.mdb"

class CXDatabase : public CDaoDatabase {
    DECLARE_DYNAMIC(CXDatabase)
public:
    CXDatabase() = default;

    // Reports and absorbs every failure; FALSE then.
    BOOL Open();
    using CDaoDatabase::Open;

    // FALSE, silently, when the workspace refuses.
    BOOL BeginTrans();
    BOOL CommitTrans();
    BOOL Rollback();
};

class COVDatabase : public CXDatabase {
public:
    virtual BOOL Open() { return CXDatabase::Open(); }
    using CDaoDatabase::Open;
};
