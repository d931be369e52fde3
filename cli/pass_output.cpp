#include "cli/pass_output.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <variant>

#include "link/log_line.h"

namespace rfid::cli {
namespace {

// Replies and frames as the trace shows them; a reply that never came is null.
nlohmann::json exchangeJson(const std::pair<std::string, std::string>& exchange) {
    return {
        {"sent", exchange.first},
        {"reply", exchange.second.empty() ? nlohmann::json() : nlohmann::json(exchange.second)}};
}

nlohmann::json fieldsJson(const std::vector<ReplyField>& fields) {
    nlohmann::json object = nlohmann::json::object();
    for (const ReplyField& field : fields) {
        std::visit([&](const auto& value) { object[field.name] = value; }, field.value);
    }
    return object;
}

}  // namespace

PassOutput::PassOutput(Mode mode, std::ostream& out, std::ostream& err)
    : mode_(mode), out_(out), err_(err) {}

void PassOutput::line(const std::string& line) {
    if (!passes_.empty()) {
        passes_.back().printed = true;
    }
    switch (mode_) {
        case Mode::Quiet:
            return;
        case Mode::Lines:
            for (const std::string_view shown : displayLines(line)) {
                out_ << shown << '\n';
            }
            return;
        case Mode::Json:
            if (passes_.empty()) {
                return;
            }
            for (const std::string_view shown : displayLines(line)) {
                passes_.back().lines.emplace_back(shown);
            }
            return;
    }
}

void PassOutput::exchange(std::string_view sent, std::string_view received) {
    if (!passes_.empty()) {
        passes_.back().exchanges.emplace_back(sent, received);
    }
}

void PassOutput::fields(const std::vector<ReplyField>& fields) {
    if (!passes_.empty()) {
        passes_.back().fields = fields;
    }
}

void PassOutput::started(const std::string& command) {
    if (!passes_.empty()) {
        passes_.back().nested = true;
    }
    passes_.push_back({command, {}, {}, {}, false, false});
}

void PassOutput::ended(int status) {
    if (passes_.empty()) {
        return;
    }
    Pass pass = std::move(passes_.back());
    passes_.pop_back();
    if (pass.nested) {
        return;
    }
    if (mode_ == Mode::Json) {
        nlohmann::json exchanges = nlohmann::json::array();
        for (const auto& exchange : pass.exchanges) {
            exchanges.push_back(exchangeJson(exchange));
        }
        nlohmann::json object = {{"command", pass.command},
                                 {"exchanges", exchanges},
                                 {"status", status},
                                 {"lines", pass.lines}};
        if (!pass.fields.empty()) {
            object["fields"] = fieldsJson(pass.fields);
        }
        // Log lines may carry a card's bytes as text: what is no UTF-8 is replaced, not fatal.
        out_ << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        return;
    }
    if (mode_ == Mode::Lines && !pass.printed && !pass.exchanges.empty()) {
        const auto& [sent, received] = pass.exchanges.back();
        err_ << "rfidctl: " << pass.command << ": sent " << sent << "; "
             << (received.empty() ? std::string("no reply") : "reply " + received)
             << (pass.exchanges.size() > 1
                     ? " (the last of " + std::to_string(pass.exchanges.size()) + " exchanges)"
                     : "")
             << '\n';
    }
}

}  // namespace rfid::cli
