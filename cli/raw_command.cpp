#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "link/frame.h"
#include "link/hex_text.h"

namespace rfid::cli {

// The raw frame console's send: the frame goes out as given, with no report; its reply shows
// only through --trace, and the exit status follows it.
void addRawCommand(CLI::App& app, Pass& chosen) {
    auto words = std::make_shared<std::vector<std::string>>();
    CLI::App* raw = app.add_subcommand("raw", "Send a whole frame as hex text (see --trace)");
    raw->add_option("HEX", *words, "The frame's bytes in hex, in one word or several")->required();
    raw->callback([&chosen, words] {
        std::string frame = CLI::detail::join(*words, " ");
        // Refused here rather than by the exchange, so that a batch holding it sends nothing.
        if (const std::size_t bytes = keepHexDigits(frame).size() / 2; bytes > kMaxFrameBytes) {
            throw CLI::ValidationError("raw", "the frame holds " + std::to_string(bytes) +
                                                  " bytes; a frame carries at most " +
                                                  std::to_string(kMaxFrameBytes));
        }
        chosen = [frame = std::move(frame)](Session& session) {
            session.SendHex(frame);
            return kByLastReply;
        };
    });
}

}  // namespace rfid::cli
