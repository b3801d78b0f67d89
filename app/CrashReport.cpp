/*
 * Writes error reports to one file along two separate paths. Exceptions and handled errors go
 * through Qt strings and files, and exceptions get a stack trace resolved to functions and source
 * lines. A fatal signal is reported with plain system calls from byte buffers filled beforehand.
 * Both paths read the same State, so install has to run first, and a change of path, version or
 * captions must refill the buffers through prepareSignalText.
 */
#include "app/CrashReport.h"

#include "app/ThrowSites.h"

// Has to stand before backward.hpp is included: it selects libdw as the reader of debug
// information, which gives the source lines in stackTrace.
#define BACKWARD_HAS_DW 1
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <array>
#include <backward.hpp>
#include <csignal>
#include <cstring>

namespace crash_report {

namespace {

// The strings serve the exception path, the two byte arrays the signal path. The arrays are copies
// and go stale unless prepareSignalText follows a change of the strings.
struct State {
    QString path;
    QString version;
    QString caption = QStringLiteral("QUILL");
    QString errorCaption = QStringLiteral("QUILL - Error Report");
    // Prepared in advance: a signal handler may not allocate.
    std::array<char, 4096> pathBytes{};
    std::array<char, 1024> signalHeader{};
};

// Built on the first call. install makes that call before it registers the handler, so a signal
// finds the object ready.
State& state() {
    static State s;
    return s;
}

// Copies at most one byte less than each buffer holds, so the last byte stays zero and the text is
// always terminated. strncpy also fills the rest with zeros, so a shorter caption leaves no tail
// of a longer one. The header has no date, since it is made ahead of the error.
void prepareSignalText() {
    State& s = state();
    const QByteArray path = QFile::encodeName(s.path);
    std::strncpy(s.pathBytes.data(), path.constData(), s.pathBytes.size() - 1);
    const QByteArray head = (s.errorCaption + QStringLiteral("\nVersion: ") + s.version +
                             QStringLiteral("\nProgram: ") + s.caption + QLatin1Char('\n'))
                                .toUtf8();
    std::strncpy(s.signalHeader.data(), head.constData(), s.signalHeader.size() - 1);
}

void writeAll(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        // write may take only part of the text: if 10 of 30 bytes go out, the pointer moves on by
        // 10 and 20 are left for the next round.
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

// The report replaces an earlier one. If the file cannot be opened, the notice on standard error
// is still written.
void onFatalSignal(int signal) {
    State& s = state();
    const int fd = ::open(s.pathBytes.data(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        writeAll(fd, s.signalHeader.data());
        writeAll(fd, "Message: fatal signal ");
        writeAll(fd, strsignal(signal));
        writeAll(fd, "\nStack trace:\n");
        void* frames[64];
        // Writes the symbols straight to the descriptor, without building the strings that
        // stackTrace needs.
        backtrace_symbols_fd(frames, backtrace(frames, 64), fd);
        ::close(fd);
    }
    writeAll(2, "QUILL stopped after a fatal error. The error report is in ");
    writeAll(2, s.pathBytes.data());
    writeAll(2, "\n");
    // The default action has to be back before the signal is raised again, or this handler would
    // be entered once more. The process then ends by the original signal, which its parent can
    // see.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::vector<void*> callerStack() {
    std::vector<void*> frames(64);
    frames.resize(static_cast<std::size_t>(backtrace(frames.data(), 64)));
    return frames;
}

// One line per frame: the function and, where the debug information has it,
// the source line; else the object file, so that an address can still be
// looked up by hand.
QString stackTrace(const std::vector<void*>& frames) {
    backward::TraceResolver resolver;
    resolver.load_addresses(frames.data(), static_cast<int>(frames.size()));
    QString trace;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // A return address may lie just past its call, in the next function.
        void* call = static_cast<char*>(frames[i]) - 1;
        // The lookup uses the address less one, while the printed line shows the return address
        // itself, as 16 hexadecimal digits.
        const backward::ResolvedTrace t =
            resolver.resolve(backward::ResolvedTrace(backward::Trace(call, i)));
        QString line =
            QStringLiteral("#%1 %2").arg(i).arg(quintptr(frames[i]), 16, 16, QLatin1Char('0'));
        const std::string& function =
            t.source.function.empty() ? t.object_function : t.source.function;
        if (!function.empty())
            line += QStringLiteral(" in ") + QString::fromStdString(function);
        if (!t.source.filename.empty()) {
            line += QStringLiteral(" at ") + QString::fromStdString(t.source.filename) +
                    QLatin1Char(':') + QString::number(t.source.line);
        } else if (!t.object_filename.empty()) {
            line +=
                QStringLiteral(" (") + QString::fromStdString(t.object_filename) + QLatin1Char(')');
        }
        trace += line + QLatin1Char('\n');
    }
    return trace;
}

}  // namespace

// The handlers are registered last, once the path and the header are in the buffers they read.
void install(const QString& dataDirectory, const QString& version) {
    state().path = QDir(dataDirectory).filePath(QStringLiteral("ERROR.LST"));
    state().version = version;
    prepareSignalText();
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS})
        std::signal(sig, onFatalSignal);
}

void setCaptions(const QString& caption, const QString& errorCaption) {
    state().caption = caption;
    state().errorCaption = errorCaption;
    prepareSignalText();
}

QString reportPath() {
    return state().path;
}

QString header(const QString& message) {
    const State& s = state();
    return s.errorCaption + QStringLiteral("\nDate/time: ") +
           QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
           QStringLiteral("\nVersion: ") + s.version + QStringLiteral("\nProgram: ") + s.caption +
           QStringLiteral("\nMessage: ") + message + QLatin1Char('\n');
}

// Prefers the stack recorded at the throw; without an exception, or when none was recorded, it
// falls back to the stack of this call, and the title tells the two apart. Opening with Truncate
// also drops entries that appendHandledError added before.
QString writeException(const QString& message, const std::exception* thrown) {
    std::vector<void*> frames = thrown ? throw_sites::stackOf(*thrown) : std::vector<void*>();
    const bool atThrow = !frames.empty();
    if (!atThrow)
        frames = callerStack();
    QFile file(state().path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        const QString title = atThrow
                                  ? QStringLiteral("Stack trace (where the error was thrown):\n")
                                  : QStringLiteral("Stack trace:\n");
        file.write((header(message) + title + stackTrace(frames)).toUtf8());
    }
    return state().path;
}

QString operatorMessage(const QString& message, const QString& reportPath) {
    return message + QStringLiteral("\n\nAn error report was written to ") + reportPath;
}

// Does nothing before install has set a path. Entries are added at the end, closed by a blank
// line, and carry no stack trace.
void appendHandledError(const QString& message, const QString& detail) {
    if (state().path.isEmpty())
        return;
    QFile file(state().path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QString entry = header(message);
    if (!detail.isEmpty())
        entry += QStringLiteral("Detail: ") + detail + QLatin1Char('\n');
    file.write((entry + QLatin1Char('\n')).toUtf8());
}

}  // namespace crash_report
