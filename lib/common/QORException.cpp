/*
 * Composes exception texts and logs an exception when the copy that holds the log flag is
 * destroyed. Changes to the severity, detail or location empty the cached text, so that the next
 * what() builds it again.
 */
#include "lib/common/QORException.h"

#include "lib/common/EventLog.h"

namespace QORCommon {

QORException::QORException(int32_t code, int32_t line, const char* file, const char* text)
    : mCode(code), mFile(file ? file : ""), mLine(line)
{
    if (text) {
        mDetail = text;
    }
}

QORException::QORException(const QORException& other)
    : std::exception(other),
      mSeverity(other.mSeverity),
      mCode(other.mCode),
      mFile(other.mFile),
      mLine(other.mLine),
      mDetail(other.mDetail),
      mLogged(other.mLogged)
{
    // The flag is mutable so that a const source can give it up; otherwise both objects would log
    // the same exception.
    other.mLogged = false;
}

QORException::~QORException()
{
    if (!mLogged) {
        return;
    }
    // Any derived part is already gone here, so what() is this class's own version. An exception
    // escaping the destructor would end the process.
    try {
        EventLogEntry entry(what(), 1);
        entry.Write();
    } catch (...) {
        // A log that cannot be written loses the entry; destruction goes on.
    }
}

const char* QORException::SeverityName(int32_t severity)
{
    switch (severity) {
    case 0: return "Continuing";
    case 1: return "StateChanged";
    case 2: return "Critcal";
    default: return "Unknown";
    }
}

const char* QORException::CodeDescription(int32_t)
{
    return "Undefined exception.";
}

const char* QORException::what() const noexcept
{
    if (mComposed.empty()) {
        try {
            std::string text = "Exception (" + std::to_string(mCode) + " - " + SeverityName(mSeverity) + ") ";
            text += CodeDescription(mCode);
            if (!mDetail.empty()) {
                text += "  " + mDetail;
            }
            if (!mFile.empty()) {
                text += "  File=" + mFile;
            }
            if (mLine > 0) {
                text += "  Line=" + std::to_string(mLine);
            }
            mComposed = std::move(text);
        } catch (...) {
            return "Exception";
        }
    }
    return mComposed.c_str();
}

void QORException::Relocate(int32_t line, const char* file)
{
    if (line > 0) {
        mLine = line;
    }
    if (file) {
        mFile = file;
    }
    if (line > 0 || file) {
        mComposed.clear();
    }
}

void QORException::Raise(int32_t line, const char* file)
{
    Relocate(line, file);
    // The thrown copy takes over the log flag, so this object no longer logs itself.
    throw QORException(*this);
}

void QORException::SetLogged(bool logged)
{
    mLogged = logged;
}

void QORException::SetSeverity(int32_t severity)
{
    mSeverity = severity;
    mComposed.clear();
}

void QORException::AppendDetail(const std::string& text)
{
    mDetail += text;
    mComposed.clear();
}

const std::string& MemoryException::Describe()
{
    // Until this has run, what() returns an empty text.
    mText = std::string("Exception (1) ") + QORException::CodeDescription(1);
    return mText;
}

} // namespace QORCommon
