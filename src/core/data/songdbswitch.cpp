/*
 * Moves a pair of data controls, one for songs and one for settings, onto another song database
 * file. open checks the file first, then optionally saves the pending edit, then binds both
 * controls. Each failing step returns a SwitchResult with its outcome and error and stops there. A
 * failed bind tries to bind the controls back to the file and songs source they had before.
 */
#include "songdbswitch.h"

#include "database.h"
#include "datacontrol.h"
#include "songdatabase.h"

using namespace Qt::StringLiterals;

namespace songdb {

DatabaseSwitch::DatabaseSwitch(db::DataControl &songs, db::DataControl &settings)
    : m_songs(songs)
    , m_settings(settings)
{
}

SwitchResult DatabaseSwitch::open(const QString &path, bool saveEditFirst)
{
    using Outcome = SwitchResult::Outcome;
    SwitchResult result;
    try {
        result.database = openChecked(path);
    } catch (const db::Error &e) {
        // Example: a file lacking the Söz field throws ItemNotFound from the check and is reported
        // as NotSongDatabase.
        switch (e.number()) {
        case db::FileNotFound:
        case db::InvalidPath:
            result.outcome = Outcome::NotFound;
            break;
        case db::ObjectNotFound:
        case db::ItemNotFound:
            result.outcome = Outcome::NotSongDatabase;
            break;
        case db::UnrecognizedFormat:
            result.outcome = Outcome::NotDatabase;
            break;
        default:
            result.outcome = Outcome::OpenFailed;
            break;
        }
        result.error = e;
        return result;
    }

    if (saveEditFirst) {
        try {
            m_songs.saveRecord();
        } catch (const db::Error &e) {
            // The checked database is dropped, so only an Opened result carries one.
            result.database.reset();
            result.outcome = Outcome::EditRefused;
            result.error = e;
            return result;
        }
    }

    // These are read before bind changes them, since they are what a failed bind returns to.
    const QString oldName = m_songs.databaseName();
    const QString oldSource = m_songs.recordSource();
    try {
        bind(path, u"zelvoran"_s);
    } catch (const db::Error &e) {
        result.database.reset();
        result.outcome = Outcome::BindFailed;
        result.error = e;
        // With no former file name there is nothing to go back to, and the controls stay as the
        // failed bind left them.
        if (!oldName.isEmpty()) {
            try {
                bind(oldName, oldSource);
            } catch (const db::Error &rollback) {
                // Neither file can be read: show nothing rather than rows of a file the
                // window is not on.
                m_songs.close();
                m_settings.close();
                result.outcome = Outcome::RollbackFailed;
                result.rollbackError = rollback;
            }
        }
        return result;
    }
    result.outcome = Outcome::Opened;
    return result;
}

void DatabaseSwitch::bind(const QString &path, const QString &songSource)
{
    m_songs.setDatabaseName(path);
    m_songs.setRecordSource(songSource);
    m_songs.refresh();
    m_settings.setDatabaseName(path);
    m_settings.setRecordSource(u"ayarlar"_s);
    m_settings.refresh();
}

} // namespace songdb
