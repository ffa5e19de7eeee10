// Security and lock groups of a chosen item: the item's security record, the
// lock tokens of its group taken with a no-wait lock, the holder record, and
// the menu's handling of a token held by another station.
#include "frame/file_status.h"
#include "platform/recman/operations.h"
#include "frame/numeric_helpers.h"
#include "menu/definition/security_records.h"
#include "menu/program/menu_program.h"
#include "platform/runtime/screen/screen.h"

#include <cstdlib>

namespace kr::menu {
namespace {

constexpr int NoWaitLock = 200;

}  // namespace

bool MenuProgram::itemSecurityAllows(const DefinitionItem& item) {
    if (securitySlot_ != SecurityFileSlot) {
        b_.ProgramParameter().clear();
        return true;
    }
    std::string key = SecurityKey(item.program, item.optionNumber);
    const int status = prog_.PerformFileOperation(SecurityFileSlot, recman::kOpGetEqual, key, 0);
    if (status != 0) {
        b_.ProgramParameter().clear();
        return true;
    }
    const SecurityRecord record = ParseSecurityRecord(b_.RecordBuffer[SecurityFileSlot]);
    if (record.denies()) {
        showAccessDenied();
        return false;
    }
    b_.ProgramParameter() = std::string(1, record.accessLevel);
    return true;
}

// Takes the token with a no-wait lock. 0: locked; 4: no such token (nothing
// is locked, no conflict); 1: another station holds it and the user was told
// who. A file locked for another station's long write is not a holder: it
// gets the LOCK ACTIVE question, and Esc there leaves the module.
int MenuProgram::lockToken(int token) {
    int retries = 0;
    for (;;) {
        std::string key = LockKey(token);
        key.resize(30, ' ');
        const int status = prog_.hooks().recordManager(recman::kOpGetEqual + NoWaitLock, key, 0, b_.RecordBuffer[LockSlot], LockSlot);
        if (status == frame::StatusOk || status == frame::StatusKeyNotFound) return status;
        if (status == frame::StatusRecordInUse || status == frame::StatusFileInUse) {
            rt::Pause(b_.LockWaitCount);
            if (++retries <= b_.LockRetryLimit) continue;
            retries = 0;
            if (status == frame::StatusRecordInUse) {
                // A token this station took on the way is given up before the
                // notice waits for the user: no other station may find it
                // locked and be refused in the name of its last holder.
                std::string unlock(30, ' ');
                prog_.PerformFileOperation(LockSlot, frame::OpUnlock, unlock, 0);
                holderNotice(token);
                return 1;
            }
            prog_.AlertUser();
            prog_.ShowStatusLine(prog_.LastStatusMode, frame::LockActiveText);
            for (;;) {
                const std::string k = prog_.GetKey();
                if (k == b_.KeyEscape) returnToMasterMenu(false);
                if (k == b_.KeyEnter) break;
            }
            prog_.ShowStatusLine(1, "");
            continue;
        }
        if (status == frame::StatusServerLost) {
            prog_.PromptInput(24, 1, frame::ServerLostText, 0, {0, 1, 0, 1}, "");
            prog_.ShowStatusLine(1, frame::ReturnToDosText);
            prog_.AlertUser();
            while (prog_.GetKey() != b_.KeyEscape) {
            }
            prog_.area().ExitRequest("SXDATE");
            prog_.hooks().endProcess(0);
            std::abort();
        }
        prog_.AbortOnRecordManagerError(LockSlot, recman::kOpGetEqual + NoWaitLock, 0, key, status);
    }
}

void MenuProgram::holderNotice(int token) {
    std::string key = LockKey(token + 1);
    prog_.SetQuietFlag();
    const int status = prog_.PerformFileOperation(LockSlot, recman::kOpGetEqual, key, 0);
    const LockHolderRecord holder =
        ParseLockHolderRecord(status == 0 ? b_.RecordBuffer[LockSlot] : std::string(LockRecordLength, ' '));
    const std::string& user = holder.user;
    std::string text = holder.program;
    std::string station;
    if (holder.hasStation) station = "." + frame::ZeroPadNumber(std::to_string(holder.station & 0xFFFF), 3);
    const std::size_t others = user.size() + station.size();
    if (text.size() + others > 35) text = text.substr(0, others >= 35 ? 0 : 35 - others);
    const std::string message = "ACCESS DENIED - " + text + " is currently in use by user " + user + station;
    for (;;) {
        prog_.UseReverseColours();
        rt::PrintAt(23, 1, std::string(79, ' '));
        rt::PrintAt(23, std::max(1, frame::CentreColumn(80, message)), message);
        prog_.UseNormalColours();
        prog_.ShowStatusLine(1, "<Enter>=Continue");
        prog_.AlertUser();
        if (prog_.GetKey() == b_.KeyEnter) break;
    }
}

bool MenuProgram::checkProgramLocks(const DefinitionItem& item) {
    if (item.lockGroup < 1 || item.lockGroup >= static_cast<int>(LockGroups().size())) return true;
    const LockGroup& group = LockGroups()[static_cast<std::size_t>(item.lockGroup)];
    bool refused = false;
    for (int token : group.conflicts) {
        if (lockToken(token) == 1) {
            refused = true;
            break;
        }
    }
    if (!refused) refused = lockToken(group.ownToken) == 1;
    std::string key(30, ' ');
    if (refused) {
        // A refused item keeps no token: a conflicting token that this station
        // locked on the way must not make others think it runs that group.
        prog_.PerformFileOperation(LockSlot, frame::OpUnlock, key, 0);
        return false;
    }
    writeHolderRecord(item);
    return true;
}

void MenuProgram::writeHolderRecord(const DefinitionItem& item) {
    const int token = LockGroups()[static_cast<std::size_t>(item.lockGroup)].ownToken;
    LockHolderRecord holder;
    holder.lockNumber = token + 1;
    holder.user = b_.SubDirectory[2].empty() ? std::string() : b_.SubDirectory[2].substr(1);
    if (b_.SubDirectory[1] != b_.SubDirectory[2] && b_.SubDirectory[1].size() >= 3) {
        holder.hasStation = true;
        holder.station = std::atoi(b_.SubDirectory[1].substr(b_.SubDirectory[1].size() - 3).c_str());
    }
    holder.program = item.text;
    std::string key = LockKey(token);
    const int status = prog_.PerformFileOperation(LockSlot, recman::kOpGetNext, key, 0);
    if (status != 0) return;
    // Positions 3-42 are the holder's; the rest of the record stays as stored.
    std::string& r = b_.RecordBuffer[LockSlot];
    r.resize(LockRecordLength, ' ');
    r.replace(2, 40, LockHolderRecordBytes(holder).substr(2, 40));
    prog_.PerformFileOperation(LockSlot, recman::kOpUpdate, key, 0);
}

}  // namespace kr::menu
