#include "cli/rfidctl.h"

int main(int argc, char** argv) {
    return rfid::cli::rfidctl(argc, argv);
}
