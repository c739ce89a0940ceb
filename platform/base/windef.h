#pragma once
// Everything of the base module in one include.
#include "platform/base/cp1252.h"
#include "platform/base/crt_rand.h"
#include "platform/base/errors.h"
#include "platform/base/handles.h"
#include "platform/base/macros.h"
#include "platform/base/types.h"
