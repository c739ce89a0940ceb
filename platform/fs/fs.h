#pragma once
// Everything of the file module in one include.
#include "platform/fs/crt_io.h"
#include "platform/fs/drive_table.h"
#include "platform/fs/fileapi.h"
#include "platform/fs/find.h"
#include "platform/fs/path.h"
#include "platform/fs/volume.h"
