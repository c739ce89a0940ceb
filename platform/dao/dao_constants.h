/*
 * Gives the numbers that callers pass to the DAO classes and the codes those classes raise. The
 * groups overlap (dbOpenSnapshot and dbReadOnly are both 4), so a value has meaning only for the
 * argument it was made for.
 */
#pragma once
// DAO's numbers, with their Windows values.
#include "platform/base/types.h"

// Record set types.
#define dbOpenTable 1
#define dbOpenDynaset 2
#define dbOpenSnapshot 4
#define dbOpenForwardOnly 8
// Not a type itself: CDaoRecordset::Open replaces it with m_nDefaultType.
#define AFX_DAO_USE_DEFAULT_TYPE (-1)

// Options.
#define dbDenyWrite 1
// The options are single bits and may be joined with |.
#define dbDenyRead 2
#define dbReadOnly 4
#define dbAppendOnly 8
#define dbInconsistent 16
#define dbConsistent 32
#define dbSQLPassThrough 64
#define dbFailOnError 128
#define dbForwardOnly 256
#define dbSeeChanges 512

// Field types.
#define dbBoolean 1
#define dbByte 2
#define dbInteger 3
#define dbLong 4
#define dbCurrency 5
#define dbSingle 6
#define dbDouble 7
#define dbDate 8
#define dbText 10
#define dbLongBinary 11
#define dbMemo 12

// Errors the framework itself raises (m_nAfxDaoError).
#define NO_AFX_DAO_ERROR 0
#define AFX_DAO_ERROR_ENGINE_INITIALIZATION 1
#define AFX_DAO_ERROR_DFX_BIND 2
#define AFX_DAO_ERROR_OBJECT_NOT_OPEN 3

#define AFX_DAO_TEXT_DEFAULT_SIZE 255
#define AFX_DAO_ENABLE_FIELD_CACHE 0x01
#define AFX_DAO_DISABLE_FIELD_CACHE 0
