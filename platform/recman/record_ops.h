// The record operations on one open handle. Internal to platform/recman.
#pragma once

#include <string>

#include "platform/recman/handle.h"

namespace kr::recman {

// baseOp is the get operation without the lock bias.
int getRecord(Handle& h, int baseOp, bool lock, std::string& key, int keyNumber, std::string& data);
int getDirect(Handle& h, bool lock, std::string& key, int keyNumber, std::string& data);
int getPosition(Handle& h, std::string& data);
int insertRecord(Handle& h, std::string& key, int keyNumber, const std::string& data);
int updateRecord(Handle& h, std::string& key, const std::string& data);
int deleteRecord(Handle& h);
int unlockRecord(Handle& h);
int statFile(Handle& h, std::string& data);

}  // namespace kr::recman
