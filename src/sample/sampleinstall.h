#pragma once

#include <QString>
#include <QStringList>

// Putting a newly built sample beside the program without writing over what the program
// has changed. Beside each file it puts, the record TARGET.sha256 keeps the SHA-256 of the
// file as written and of the build it came from.
namespace sample {

struct Installed {
    enum class Outcome {
        Made,      // the target was missing
        Replaced,  // the target was as last written and now holds the new build
        Unchanged, // nothing newer to put there, or the target already holds it
        Kept,      // a newer build was not put there: the target is not as last written
        Failed,    // a write failed; the target is as it was
    };
    Outcome outcome = Outcome::Failed;
    QString message; // for the build's output; empty for Unchanged
};

// Puts the file `fresh`, just built, at `target` where the target is missing, or where it
// is byte for byte as this function last wrote it and has no journal or log of a write
// beside it. An existing target is rewritten in place through the engine, so that a
// program holding it open goes on working on it. `fresh` may be moved to the target;
// what is left of it is the caller's to remove.
Installed installFile(const QString &fresh, const QString &target);

// Builds ornek.qel and nsz.dll (pointing at it) from the text sources in dataDir and
// installs each into outDir as installFile says; messages gets what the build should
// tell. False with *error when the sources are broken or a write failed.
bool installSample(const QString &dataDir, const QString &outDir, QStringList *messages, QString *error);

} // namespace sample
