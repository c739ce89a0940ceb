#pragma once
// Everything of the kernel module in one include.
#include "platform/kernel/clock.h"
#include "platform/kernel/command_line.h"
#include "platform/kernel/environment.h"
#include "platform/kernel/event.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/muldiv.h"
#include "platform/kernel/process.h"
#include "platform/kernel/version.h"
