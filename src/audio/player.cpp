#include "player.h"

#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace audio {

namespace {

// What keeps the file at path from being played, found before the player opens it: in
// a sentence, empty when nothing does.
QString fileProblem(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // Looked at with the user's own rights: a folder on the way that the user may not
    // enter hides the file without its being gone.
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        if (errno == EACCES || errno == EPERM)
            return u"Dosyaya ulaşılamıyor: bulunduğu klasörlerden birine girme izniniz yok."_s;
        return u"Dosya bulunamadı: yolu yanlış olabilir ya da dosya taşınmış veya silinmiş."_s;
    }
    if (S_ISDIR(st.st_mode))
        return u"Bu yol bir dosyayı değil, bir klasörü gösteriyor."_s;
    if (!S_ISREG(st.st_mode))
        return u"Bu yol bir ses dosyasını değil, aygıt ya da kanal gibi özel bir dosyayı gösteriyor."_s;
    // Opened as the player will open it: the permissions alone may not tell (root reads all).
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        if (why == EACCES || why == EPERM)
            return u"Dosyayı okuma izniniz yok."_s;
        return u"Dosya okunamadı (%1)."_s.arg(QString::fromLocal8Bit(std::strerror(why)));
    }
    const bool empty = ::fstat(fd, &st) == 0 && st.st_size == 0;
    ::close(fd);
    if (empty)
        return u"Dosya boş: içinde çalınacak ses yok."_s;
    return {};
}

// The player's own text, in brackets after a sentence of ours.
QString withPlayerText(const QString &sentence, const QString &text)
{
    QString t = text.trimmed();
    while (t.endsWith(u'.'))
        t.chop(1);
    return t.isEmpty() ? sentence : sentence + u" ("_s + t + u")"_s;
}

// Why the player refused a file that passed fileProblem.
QString playerProblem(QMediaPlayer::Error error, const QString &text)
{
    switch (error) {
    case QMediaPlayer::FormatError:
        return withPlayerText(u"Dosyanın ses biçimini çalacak bileşen bu bilgisayarda kurulu değil."_s, text);
    case QMediaPlayer::NetworkError:
        return withPlayerText(u"Dosyaya ağ üzerinden ulaşılamadı; bağlantıyı denetleyip yeniden deneyin."_s, text);
    case QMediaPlayer::AccessDeniedError:
        return withPlayerText(u"Dosyayı açma izniniz yok."_s, text);
    case QMediaPlayer::ResourceError:
    case QMediaPlayer::NoError:
    default:
        // GStreamer calls every refusal a resource error; the file was there and readable.
        return withPlayerText(u"Dosya bir ses dosyası değil ya da biçimi tanınmıyor; bozuk olabilir."_s, text);
    }
}

// A file that went or turned unreadable since the play began is said so.
QString refusal(const QString &path, QMediaPlayer::Error error, const QString &text)
{
    const QString problem = fileProblem(path);
    return problem.isEmpty() ? playerProblem(error, text) : problem;
}

} // namespace

Player::Player(QObject *parent)
    : QObject(parent)
{
}

Player::~Player() = default;

void Player::ensurePlayer()
{
    if (m_player)
        return;
    // Qt may also carry its preview FFmpeg backend; this program plays through GStreamer.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(this);
    m_player->setAudioOutput(m_output);
    // The playback state says Playing for a file that never opened: the media status
    // and the error tell.
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (!m_pending)
            return;
        switch (status) {
        case QMediaPlayer::LoadedMedia:
        case QMediaPlayer::BufferingMedia:
        case QMediaPlayer::BufferedMedia:
        case QMediaPlayer::EndOfMedia:
            // A picture or a silent video opens as well.
            if (!m_player->hasAudio()) {
                dropPlayer(u"Dosya açıldı ama içinde ses yok; bir resim ya da sessiz bir video olabilir."_s);
                break;
            }
            m_pending = false;
            emit started(m_slot, m_path);
            break;
        case QMediaPlayer::InvalidMedia:
            dropPlayer(refusal(m_path, m_player->error(), m_player->errorString()));
            break;
        default:
            break;
        }
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString &text) {
        if (m_pending)
            dropPlayer(refusal(m_path, error, text));
    });
}

// QMediaPlayer::stop waits up to a second for the pipeline to pause; an empty source
// stops and closes at once.
void Player::close()
{
    if (m_player && !m_player->source().isEmpty())
        m_player->setSource(QUrl());
}

void Player::fail(const QString &reason)
{
    m_pending = false;
    close();
    emitFailed(reason);
}

// Emptying the source of a player that has just failed waits a second for its pipeline:
// the player is dropped whole and a fresh one made.
void Player::dropPlayer(const QString &reason)
{
    m_pending = false;
    disconnect(m_player, nullptr, this, nullptr);
    m_player->deleteLater();
    m_output->deleteLater();
    m_player = nullptr;
    m_output = nullptr;
    ensurePlayer();
    emitFailed(reason);
}

void Player::emitFailed(const QString &reason)
{
    emit failed(m_slot, m_path, reason);
}

void Player::mp3cal(const QString &path, int slot)
{
    m_paused = false;
    m_pending = false;
    close();
    m_path = path;
    m_slot = slot;
    m_pending = true;
    const QString problem = fileProblem(path);
    if (!problem.isEmpty()) {
        fail(problem);
        return;
    }
    ensurePlayer();
    m_player->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    if (m_pending)
        m_player->play();
}

void Player::mp3duraklat()
{
    if (m_paused) {
        if (m_player)
            m_player->play();
        m_paused = false;
    } else {
        if (m_player)
            m_player->pause();
        m_paused = true;
    }
}

void Player::stop()
{
    m_paused = false;
    m_pending = false;
    close();
}

} // namespace audio
