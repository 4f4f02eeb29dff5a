#include <QCoreApplication>
#include <QJsonObject>
#include <QTimer>

#include "cli/cli_common.h"
#include "cli/interrupt.h"
#include "cli/verbs.h"
#include "link/catalogue.h"
#include "link/frame_codec.h"
#include "link/main_port_router.h"
#include "link/own_texts.h"
#include "platform/qt_scheduler.h"
#include "platform/qt_serial_port.h"
#include "shell/tester_frame.h"
#include "shell/tester_session.h"

namespace korvex::cli {

namespace {

bool IsHex(const QString& s) {
    for (QChar c : s)
        if (!link::IsUpperHexDigit(c.toLatin1())) return false;
    return true;
}

// A hexadecimal field as the tester takes it: upper-cased, at most `width` digits.
std::optional<QString> HexField(const QCommandLineParser& p, const QString& name, qsizetype width,
                                std::string& out) {
    if (!p.isSet(name)) return std::nullopt;
    if (auto repeated = GivenMoreThanOnce(p, name)) return repeated;
    const QString v = p.value(name).trimmed().toUpper();
    if (v.isEmpty() || v.size() > width || !IsHex(v))
        return QString("--%1: '%2' is not 1 to %3 hexadecimal digits")
            .arg(name, p.value(name))
            .arg(width);
    out = v.toStdString();
    return std::nullopt;
}

std::optional<QString> BuildFields(const QCommandLineParser& p, shell::TesterFields& f) {
    f.Command.reset();
    if (auto e = HexField(p, "station", 2, f.Station)) return e;
    if (!p.isSet("station")) return QString("--station is required (or give --frame)");
    if (!p.isSet("function"))
        return QString("--function is required (03, 06, 10, 02, 05 or any two hex digits)");
    std::string function;
    if (auto e = HexField(p, "function", 2, function)) return e;
    function = link::PadHexEntry(function, 2);
    // The command list's entries before the user-defined one, by their function digits.
    for (int i = 0; i < static_cast<int>(shell::TesterCommand::UserDefined); ++i) {
        const auto command = static_cast<shell::TesterCommand>(i);
        if (function == shell::FunctionDigits(command)) f.Command = command;
    }
    if (!f.Command) {
        f.Command = shell::TesterCommand::UserDefined;
        f.UserCmd = function;
    }
    if (auto e = HexField(p, "register", 4, f.Register)) return e;
    if (!p.isSet("register")) return QString("--register is required");
    if (*f.Command != shell::TesterCommand::UserDefined) {
        if (!p.isSet("count"))
            return QString("--count is required for function %1").arg(FromStd(function));
        const auto limit = static_cast<qsizetype>(shell::DataLenLimit(*f.Command));
        const QString v = p.value("count").trimmed().toUpper();
        if (v.isEmpty() || v.size() > limit || !IsHex(v))
            return QString("--count: '%1' is not 1 to %2 hexadecimal digits for function %3")
                .arg(p.value("count"))
                .arg(limit)
                .arg(FromStd(function));
        f.DataLen = v.toStdString();
    }
    if (p.isSet("data") && !shell::ShowsDataWords(*f.Command))
        return QString("--data: function %1 takes no data words (only 10 and user-defined do)")
            .arg(FromStd(function));
    if (p.isSet("data")) {
        const QStringList words = p.value("data").split(',');
        if (words.size() > 8) return QString("--data: at most 8 words");
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QString w = words[i].trimmed().toUpper();
            if (w.size() > 4 || !IsHex(w))
                return QString("--data: word %1 '%2' is not up to 4 hexadecimal digits")
                    .arg(i + 1)
                    .arg(words[i]);
            f.DataWords[static_cast<std::size_t>(i)] = w.toStdString();
        }
    }
    if (shell::ShowsDataWords(*f.Command) && f.DataWords[0].empty())
        return QString("--data: function %1 needs at least one data word").arg(FromStd(function));
    return std::nullopt;
}

// Station 00 of a built or typed frame: a broadcast that no controller answers.
bool IsBroadcast(const std::string& sendEdit) {
    return sendEdit.size() >= 3 && sendEdit.compare(1, 2, "00") == 0;
}

}  // namespace

int RunSend(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Send one Modbus request built from hexadecimal fields as the single-command tester builds "
        "it (or a frame as typed) and print the raw reply, or the time-out text after 18 ticks.");
    parser.addHelpOption();
    parser.addPositionalArgument("send", "The verb.");
    parser.addOption({"station", "Station address, 1 or 2 hex digits.", "HH"});
    parser.addOption({"function",
                      "03 read registers, 06 write register, 10 write several, 02 read bits, "
                      "05 write bit, any other two hex digits: user-defined.",
                      "HH"});
    parser.addOption({"register", "Register (or bit) address, up to 4 hex digits.", "HHHH"});
    parser.addOption({"count",
                      "Count or value: 06 up to 4 hex digits, 02 up to 2, others 1 "
                      "(10: a decimal count, at most 8 words are sent; 05: 0 off, other on).",
                      "H"});
    parser.addOption(
        {"data", "Data words for 10 and user-defined, comma separated, up to 8.", "HHHH,..."});
    parser.addOption({"frame",
                      "A frame as the tester's send field holds it (\":0103...B3\"; RTU digits "
                      "with their CRC), sent exactly as given.",
                      "TEXT"});
    parser.addOption({"repeat", "Send again every 1500 ms until interrupted."});
    AddJsonOption(parser);
    AddLinkOptions(parser);

    if (auto done = ParseVerbOptions(parser, arguments)) return *done;

    LinkSetup setup;
    if (auto usage = PrepareLinkOrUsage(parser, setup)) return *usage;
    link::ProgramState& state = setup.State;
    const bool rtu = state.LinkSettings.Rtu;
    const bool json = parser.isSet("json");

    platform::QtSerialPort port(state.ComPorts);
    platform::QtScheduler clock;
    link::MainPortRouter router(state, port, &clock);
    shell::TesterSession session(state, router);
    session.DevicePathOverride = setup.DevicePath;

    if (parser.isSet("frame")) {
        for (const char* field : {"station", "function", "register", "count", "data"}) {
            if (parser.isSet(field)) {
                PrintError(QString("--frame and --%1 cannot be combined").arg(field));
                return kExitUsage;
            }
        }
        QString text = parser.value("frame").trimmed().toUpper();
        if (text.isEmpty()) {
            PrintError("--frame: the frame is empty");
            return kExitUsage;
        }
        // The send field of an RTU frame starts with a blank where ASCII has its ":".
        if (rtu && text[0] != ':' && text[0] != ' ') text.prepend(' ');
        session.SetSendEdit(text.toStdString());
    } else {
        if (auto usage = BuildFields(parser, session.Fields)) {
            PrintError(*usage);
            return kExitUsage;
        }
        session.FieldsChanged();
        if (!session.ConversionError.empty()) {
            PrintError("--count: " + Said(session.ConversionError));
            return kExitUsage;
        }
        if (session.SendEdit.empty()) {
            PrintError("the fields do not make a frame");
            return kExitUsage;
        }
    }

    const QString sent = FromStd(session.SendEdit);
    const QString checksum = FromStd(session.SChkSum);
    const QString portLabel = PortLabel(setup);
    const QString settingsText = FromStd(link::FormatText(state.LinkSettings));
    if (!json) PrintLine("port: " + portLabel + "  " + settingsText);

    int exitCode = kExitOk;
    QTimer timer1;
    timer1.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer1, &QTimer::timeout, [&] { session.Timer1Timer(); });
    session.SetTimer1 = [&](bool enabled, int intervalMs) {
        if (enabled)
            timer1.start(intervalMs);
        else
            timer1.stop();
    };
    const bool broadcast = IsBroadcast(session.SendEdit);
    session.ExchangeEnded = [&](link::TesterOutcome outcome) {
        const bool timedOut = outcome == link::TesterOutcome::TimeOut;
        const bool tooLong = outcome == link::TesterOutcome::TooLong;
        // No controller answers a broadcast: its silence is the expected end.
        const bool broadcastSent = broadcast && timedOut;
        exitCode = (timedOut && !broadcastSent) || tooLong ? kExitFailure : kExitOk;
        if (json) {
            QJsonObject o;
            o["port"] = portLabel;
            o["settings"] = settingsText;
            o["sent"] = sent.trimmed();
            o["checksum"] = checksum;
            o["timeout"] = timedOut && !broadcastSent;
            o["broadcast"] = broadcast;
            o["reply"] =
                outcome == link::TesterOutcome::Reply ? FromStd(session.RcvEdit) : QString();
            if (timedOut && !broadcastSent) o["message"] = Said(link::msg::TesterReceiveTimeOut);
            if (broadcastSent) o["message"] = Said(link::own::BroadcastSent);
            if (tooLong) o["message"] = Said(session.RcvEdit);
            PrintJson(o);
        } else if (broadcastSent) {
            PrintLine(Said(link::own::BroadcastSent));
        } else if (tooLong) {
            PrintError(Said(session.RcvEdit));
        } else if (timedOut) {
            PrintLine(Said(session.RcvEdit));
        } else {
            PrintLine("reply: " + Printable(session.RcvEdit));
        }
        if (!session.Repeating()) QCoreApplication::exit(exitCode);
    };
    session.PortFailed = [&](const link::PortError& error) {
        PrintError(Said(error.Message));
        exitCode = kExitFailure;
        QCoreApplication::exit(exitCode);
    };

    const bool repeat = parser.isSet("repeat");
    if (repeat) {
        OnInterrupt([&] {
            session.SExitBtClick();
            QCoreApplication::exit(exitCode);
        });
    }
    link::PortError error;
    const auto result = repeat ? session.RSendBtClick(&error) : session.SendBtClick(&error);
    if (result == shell::TesterSession::SendResult::PortError) return kExitFailure;
    if (result == shell::TesterSession::SendResult::Ignored) {
        PrintError("nothing was sent");
        return kExitFailure;
    }
    // Only a frame that went out is said to be sent; the reply comes from the event loop.
    if (!json) {
        PrintLine("sent: " + sent.trimmed());
        if (!checksum.isEmpty()) PrintLine("checksum: " + checksum);
    }
    return QCoreApplication::exec();
}

}  // namespace korvex::cli
