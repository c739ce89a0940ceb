#pragma once
// The connection library's manager behind the online manager: one CNetvora,
// binding the dialer and transfer library that the connection settings name.
#include "online/cloud/NetvoraLink.h"

class IConnectionComponents;

// pComponents (not owned) lists the library files the manager may load;
// NULL: the ones installed beside the program.
NetvoraFactory NetvoraConnectionFactory(IConnectionComponents* pComponents = nullptr);
