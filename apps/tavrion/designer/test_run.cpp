/*
 * Runs a throwaway copy of the designed form in a child process and relays what it prints to the
 * output pane. start() ends any earlier run, makes a temporary folder, copies the databases into
 * it, saves the form there with its DatabaseName values pointing at the copies, and then launches
 * the program. Output arrives through readOutput(), which cuts it into lines and puts the real
 * form path back. process_ stays set after a normal end, so isRunning() asks for the process state
 * instead of testing the pointer alone.
 */
#include "apps/tavrion/designer/test_run.h"

#include "apps/tavrion/designer/form_designer.h"

#include "platform/data/data_control.h"
#include "platform/host/error.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <sqlite3.h>

namespace designer {

namespace {

// A database on a server cannot be copied: trying the form would change its data.
bool onServer(const platform::Data* data) {
    // The regular expression needs a scheme followed by two slashes, so a path such as
    // C:/data/x.db stays a local file. The form postgresql:name, without slashes, is caught by the
    // separate test below. A Connect value of just ";" counts as empty.
    static const QRegularExpression uri(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const QString connect = data->Connect().trimmed();
    return (!connect.isEmpty() && connect != QLatin1String(";")) || uri.match(data->DatabaseName()).hasMatch() ||
           data->DatabaseName().startsWith(QLatin1String("postgresql:"), Qt::CaseInsensitive);
}

}  // namespace

TestRun::TestRun(FormDesigner* designer, QPlainTextEdit* output, QObject* parent)
    : QObject(parent), program(QCoreApplication::applicationFilePath()), d_(designer), output_(output) {}

TestRun::~TestRun() { stop(); }

bool TestRun::isRunning() const { return process_ && process_->state() != QProcess::NotRunning; }

void TestRun::say(const QString& line) {
    if (output_) output_->appendPlainText(line);
}

// Ends the run and returns only after waiting: up to two seconds for a polite end, then up to two
// more after a kill. Does nothing when no process was ever made or it was already stopped.
void TestRun::stop() {
    if (!process_) return;
    QProcess* p = process_;
    // The pointer is cleared and the signals cut before waiting, because waitForFinished can emit
    // finished, and its handler would then report a normal close and announce the end a second
    // time.
    process_ = nullptr;
    p->disconnect(this);
    if (p->state() != QProcess::NotRunning) {
        p->terminate();
        if (!p->waitForFinished(2000)) {
            p->kill();
            p->waitForFinished(2000);
        }
    }
    p->deleteLater();   // it may be this very process's signal that stops it
    emit runningChanged(false);
}

// A consistent copy through the engine's own backup, whatever journal the file keeps.
QString TestRun::copyDatabase(const QString& path, int n, QString* why) {
    // The number keeps copies apart when two controls use files of the same name: the first
    // becomes data/1-name and the second data/2-name. Two controls on one file get a copy each.
    const QString copy = QDir(folder_->path()).filePath(QStringLiteral("data/%1-%2").arg(n).arg(QFileInfo(path).fileName()));
    QDir().mkpath(QFileInfo(copy).absolutePath());
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    // The source is opened read-only, so the original cannot be changed through this connection.
    bool ok = sqlite3_open_v2(path.toUtf8().constData(), &from, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_open_v2(copy.toUtf8().constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
        // Another program may hold a lock on the source; SQLite retries for up to five seconds
        // before reporting it busy.
        sqlite3_busy_timeout(from, 5000);
        sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
        // A page count of -1 copies everything in one step, so any result other than SQLITE_DONE
        // means the copy is incomplete.
        ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        if (b) sqlite3_backup_finish(b);
        // The backup calls leave their error on the destination connection, and the text must be
        // read before that connection is closed.
        if (!ok) *why = QString::fromUtf8(sqlite3_errmsg(to));
    } else {
        *why = QString::fromUtf8(sqlite3_errmsg(from ? from : to));
    }
    // Both handles are closed on every path, since a failed open can still leave a handle behind;
    // closing a null one does nothing.
    sqlite3_close(from);
    sqlite3_close(to);
    return ok ? copy : QString();
}

bool TestRun::start() {
    // The old process must end before folder_ is replaced below, because destroying a
    // QTemporaryDir deletes the folder the process works in.
    stop();
    platform::Form* form = d_->form();
    if (!form) return false;
    if (output_) output_->clear();
    folder_ = std::make_unique<QTemporaryDir>();
    if (!folder_->isValid()) {
        say(QCoreApplication::translate("designer::TestRun", "The form cannot be run: no folder for its copy (%1)").arg(folder_->errorString()));
        return false;
    }
    // Each data control's database, copied.
    QHash<const QObject*, QString> databases;
    // Counts only the databases that are really copied; controls without a database or with a
    // missing file do not advance it.
    int n = 0;
    for (platform::Control* c : d_->controls()) {
        auto* data = qobject_cast<platform::Data*>(c);
        if (!data || data->DatabaseName().isEmpty()) continue;
        if (onServer(data)) {
            say(QCoreApplication::translate("designer::TestRun",
                                            "%1 uses a database on a server, which a trial run cannot copy: run the form with tavrion run")
                    .arg(data->objectName()));
            return false;
        }
        const QString path = form->resolvePath(data->DatabaseName());
        if (!QFileInfo(path).isFile()) {
            // The path is made absolute because the saved form lies in another folder, where a
            // relative one would lead elsewhere.
            databases.insert(data, QFileInfo(path).absoluteFilePath());   // the run says it is missing
            continue;
        }
        QString why;
        const QString copy = copyDatabase(path, ++n, &why);
        if (copy.isEmpty()) {
            say(QCoreApplication::translate("designer::TestRun", "The database %1 cannot be copied: %2").arg(path, why));
            return false;
        }
        databases.insert(data, copy);
    }
    // The form as it stands, its lines where a save would put them.
    const QString name = d_->path().isEmpty() ? QStringLiteral("form.form") : QFileInfo(d_->path()).fileName();
    copyPath_ = QDir(folder_->path()).filePath(name);
    try {
        platform::FormSaveOptions options = d_->saveOptions();
        // Only DatabaseName of a control found in the table is replaced, and only in the written
        // copy; the open form keeps its own value. The lambda refers to the local table, so it
        // must not outlive this call.
        options.replace = [&databases](const QObject* target, const QString& key) -> std::optional<QVariant> {
            if (key == QLatin1String("DatabaseName") && databases.contains(target)) return QVariant(databases.value(target));
            return std::nullopt;
        };
        platform::saveForm(*form, copyPath_, options);
    } catch (const platform::Error& e) {
        say(QCoreApplication::translate("designer::TestRun", "The form cannot be run: %1").arg(e.description()));
        return false;
    }

    process_ = new QProcess(this);
    // The run's folder is the copy's: a program named from here is looked for from here.
    process_->setProgram(program.contains(QLatin1Char('/')) ? QFileInfo(program).absoluteFilePath() : program);
    process_->setArguments(QStringList{QStringLiteral("run"), copyPath_, QStringLiteral("--events")} + extraArguments);
    process_->setWorkingDirectory(folder_->path());
    connect(process_, &QProcess::readyReadStandardOutput, this, [this] { readOutput(QProcess::StandardOutput); });
    connect(process_, &QProcess::readyReadStandardError, this, [this] { readOutput(QProcess::StandardError); });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        // A process that fails to start never emits finished, so stop() is called here to clear it
        // and announce the end. The message comes first because stop() clears process_, which
        // holds the error text.
        if (e == QProcess::FailedToStart) {
            say(QCoreApplication::translate("designer::TestRun", "%1 cannot be started: %2")
                    .arg(program, process_ ? process_->errorString() : QString()));
            stop();
        }
    });
    connect(process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        // Both channels are drained before the closing message, so that the form's last lines
        // appear above it.
        readOutput(QProcess::StandardOutput);
        readOutput(QProcess::StandardError);
        // What came without a last line end.
        for (QByteArray& rest : pending_) {
            if (rest.isEmpty()) continue;
            QString line = QString::fromUtf8(rest);
            rest.clear();
            say(line.replace(copyPath_, d_->path().isEmpty() ? QFileInfo(copyPath_).fileName() : d_->path()));
        }
        say(status == QProcess::NormalExit ? QCoreApplication::translate("designer::TestRun", "The form has closed (exit %1).").arg(code)
                                           : QCoreApplication::translate("designer::TestRun", "The form stopped."));
        emit runningChanged(false);
    });
    say(QCoreApplication::translate("designer::TestRun", "Running %1 over a copy of its data...").arg(d_->path().isEmpty() ? name : d_->path()));
    process_->start();
    emit runningChanged(true);
    return true;
}

// Each channel has its own buffer, so half a line from one is never joined to text from the other.
// If "ab\ncd" arrives, "ab" is shown and "cd" waits for its line end. Decoding whole lines only
// also keeps a UTF-8 character split between two reads intact.
void TestRun::readOutput(QProcess::ProcessChannel channel) {
    if (!process_) return;
    QByteArray& buffer = pending_[channel == QProcess::StandardError ? 1 : 0];
    buffer += channel == QProcess::StandardError ? process_->readAllStandardError() : process_->readAllStandardOutput();
    // Whole lines, with the copy's path written as the form's own.
    const QString real = d_->path().isEmpty() ? QFileInfo(copyPath_).fileName() : d_->path();
    for (qsizetype nl = buffer.indexOf('\n'); nl >= 0; nl = buffer.indexOf('\n')) {
        QString line = QString::fromUtf8(buffer.left(nl));
        buffer.remove(0, nl + 1);
        line.replace(copyPath_, real);
        // A message box comes as one line, its lines joined by " / ": here each on its own.
        if (line.startsWith(QLatin1String("MsgBox "))) line.replace(QStringLiteral(" / "), QStringLiteral("\n    "));
        say(line);
    }
}

}  // namespace designer
