// A scripted instrument on the headless serial line for the link's tests: it
// answers the configuration reads with fixed values, echoes writes, can stay
// silent, drop chosen commands, and stream data lines. Unlike the simulator it
// has no sea and no inner clock, so a test controls every byte.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

class ScriptedInstrument : public headless::FarEnd {
public:
    ScriptedInstrument() {
        replies = {
            {"WZ,2", "$WZ,2"},
            {"RH", "$RH,TKLM-031-118C-1-RQS"},
            {"RK", "$RK,1.07"},
            {"RD", "$RD,24-03-05-001"},
            {"RS", "$RS,8"},
            {"RL", "$RL,1"},
            {"RI", "$RI,2"},
            {"RF", "$RF,0"},
            {"RG", "$RG,1"},
            {"RE", "$RE,1"},
            {"RC", "$RC,1"},
            {"RW", "$RW,0"},
            {"RX", "$RX,0"},
            {"RR", "$RR,2"},
            {"RQ", "$RQ,2024-12-31T23:59"},
            {"RT", "$RT,2026-03-05T07:04:09"},
            {"RM", "$RM,2"},
            {"RN", "$RN,2"},
            {"RO", "$RO,0"},
            {"RB", "$RB,1"},
            {"RV", "$RV,16.20"},
            {"RP", "$RP,5"},
        };
    }

    bool answering = true;            // false: a port with nothing (alive) behind it
    double answerDelay = 0.0;         // seconds between a command and its answer
    double streamPeriod = 0.0;        // > 0: a data line every so many seconds
    std::map<std::string, int> drop;  // command -> how many times to ignore it
    std::map<std::string, std::string> replies;
    std::vector<std::string> commands;  // every command received, in order

    void Receive(const std::string& bytes, double now) override {
        pending_ += bytes;
        for (std::size_t end; (end = pending_.find("\r\n")) != std::string::npos;) {
            const std::string command = pending_.substr(0, end);
            pending_.erase(0, end + 2);
            commands.push_back(command);
            if (!answering) continue;
            if (drop[command] > 0) {
                --drop[command];
                continue;
            }
            later_.push_back({now + answerDelay, Answer(command) + "\r"});
        }
    }
    std::string Poll(double now) override {
        while (!later_.empty() && later_.front().due <= now) {
            out_ += later_.front().bytes;
            later_.erase(later_.begin());
        }
        if (streamPeriod > 0.0 && answering) {
            while (nextData_ <= now) {
                out_ += "D1,C1,+1.00234\r";
                nextData_ += streamPeriod;
            }
        }
        std::string bytes;
        bytes.swap(out_);
        return bytes;
    }
    double NextEventTime(double now) override {
        if (!out_.empty()) return now;
        double next = later_.empty() ? 1e300 : std::max(later_.front().due, now);
        if (streamPeriod > 0.0 && answering) next = std::min(next, std::max(nextData_, now));
        return next;
    }
    void startStreaming(double period, double from) {
        streamPeriod = period;
        nextData_ = from;
    }
    int count(const std::string& command) const {
        int n = 0;
        for (const auto& c : commands) n += c == command;
        return n;
    }

private:
    std::string Answer(const std::string& command) const {
        auto it = replies.find(command);
        if (it != replies.end()) return it->second;
        if (command.rfind("WT", 0) == 0 || command.rfind("WQ", 0) == 0)
            return "$" + command.substr(0, 2) + ",1";
        return "$" + command;  // echo of a write or an output command
    }
    struct Later {
        double due;
        std::string bytes;
    };
    std::string pending_;
    std::vector<Later> later_;  // answers not yet due, in order
    std::string out_;
    double nextData_ = 0.0;
};
