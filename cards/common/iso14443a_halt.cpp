#include "cards/common/iso14443a_halt.h"

namespace rfid::cards {

Operation haltCard() {
    Operation op;
    op.command = "06";
    op.waitMs = 300;
    op.successText = "HALT操作成功   ";
    op.failureText = "HALT操作失败   ";
    return op;
}

}  // namespace rfid::cards
