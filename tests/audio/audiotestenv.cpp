/*
 * Test helpers that steer GStreamer, PulseAudio and ALSA away from real sound hardware through
 * environment variables, write ALSA configurations, mixer logs and WAV files, and drop and restore
 * the thread's file-permission override capabilities. Generated files live in one temporary folder
 * held for the life of the process. Each ALSA configuration gets a new numbered file, and
 * useTestMixer names its log after the number that file is about to get, so g_log and g_configs
 * together tie mixerWrites to the last test mixer set up.
 */
#include "audiotestenv.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace audiotest {

namespace {

QTemporaryDir &folder()
{
    // A function-local static: made on first use and removed with its contents at process exit.
    static QTemporaryDir dir;
    return dir;
}

QString g_log;
int g_configs = 0;

void setAlsaConfig(const QString &text)
{
    // A new file each time: alsa-lib reloads its configuration when the file changed.
    const QString path = folder().filePath(u"alsa-%1.conf"_s.arg(++g_configs));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
    qputenv("ALSA_CONFIG_PATH", QFile::encodeName(path));
}

struct Capabilities {
    // Version 3 header with pid 0, the calling thread; data holds the capability words.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};

    bool read() { return syscall(SYS_capget, &header, data) == 0; }
    bool write() { return syscall(SYS_capset, &header, data) == 0; }
};

// Both bits lie in the first 32-bit capability word, so only data[0] is read and changed.
constexpr unsigned kFileOverride = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

} // namespace

PermissionsHold::PermissionsHold()
{
    Capabilities caps;
    // Nothing is changed when neither bit is effective, as in a run without them.
    if (!caps.read() || !(caps.data[0].effective & kFileOverride))
        return;
    m_effective = caps.data[0].effective;
    caps.data[0].effective &= ~kFileOverride;
    // Only a successful capset marks the hold as changed, so the destructor restores nothing
    // otherwise.
    m_changed = caps.write();
}

PermissionsHold::~PermissionsHold()
{
    Capabilities caps;
    if (!m_changed || !caps.read())
        return;
    // Restores the whole saved first word, not only the two bits.
    caps.data[0].effective = m_effective;
    caps.write();
}

void quietEnvironment()
{
    QByteArray ranks;
    for (const char *feature : {"pulsesink", "alsasink", "pipewiresink", "jackaudiosink", "osssink", "oss4sink",
                                "openalsink", "pulsedeviceprovider", "alsadeviceprovider", "pipewiredeviceprovider"})
        ranks += QByteArray(feature) + ":NONE,";
    // Drops the trailing comma after the last feature.
    ranks.chop(1);
    qputenv("GST_PLUGIN_FEATURE_RANK", ranks);
    // A socket path under a folder that does not exist, so no sound server is reached.
    qputenv("PULSE_SERVER", "unix:/nonexistent/qel-test-pulse");
    useNoMixer();
}

QString useTestMixer(long min, long max)
{
    // g_configs + 1 is the number setAlsaConfig is about to give the configuration, so log and
    // configuration share a number.
    g_log = folder().filePath(u"mixer-%1.log"_s.arg(g_configs + 1));
    QFile::remove(g_log);
    setAlsaConfig(uR"(ctl_type.qeltest {
    lib "%1"
    open "_snd_ctl_qeltest_open"
}
ctl.default {
    type qeltest
    min %2
    max %3
    log "%4"
}
)"_s.arg(QString::fromUtf8(QEL_ALSA_TEST_PLUGIN), QString::number(min), QString::number(max), g_log));
    return g_log;
}

void useNoMixer()
{
    // With the log cleared, mixerWrites returns an empty list.
    g_log.clear();
    setAlsaConfig(u"# no controls\n"_s);
}

QStringList mixerWrites()
{
    QFile f(g_log);
    if (g_log.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void writeWav(const QString &path, int milliseconds)
{
    const quint32 rate = 8000;
    // 8000 samples a second: 250 ms gives 2000 samples, 4000 data bytes.
    const quint32 samples = rate * quint32(milliseconds) / 1000;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QDataStream out(&f);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts the 36 header bytes after it plus the 2-byte samples.
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // fmt chunk: size 16, PCM, one channel, 8000 Hz, 16000 bytes a second, 2-byte frames, 16 bits
    // a sample.
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(std::lround(800 * std::sin(2 * M_PI * 440 * i / rate)));
}

} // namespace audiotest
