// The exceptions of the service library.
//
// A QORException carries a severity, an error code, the source file and line
// that raised it and a detail text.  While its log flag is set, destroying it
// writes its text to the event log, so an exception that nobody handles still
// leaves a trace.  A copy takes the log flag over from its source: of an
// exception and its copies only the last copy logs itself.
#pragma once
#include <cstdint>
#include <exception>
#include <string>

namespace QORCommon {

class QORException : public std::exception {
public:
    // file and text may be null; line 0 or less means no line.
    QORException(int32_t code, int32_t line = 0, const char* file = nullptr, const char* text = nullptr);
    QORException(const QORException& other);
    QORException& operator=(const QORException&) = delete;
    ~QORException() override;

    // "Exception (<code> - <severity>) <description>", then the detail, the
    // file and the line when there are any; composed on first use and kept.
    const char* what() const noexcept override;
    // Replaces the line (when above 0) and the file (when given), then throws a copy.
    [[noreturn]] virtual void Raise(int32_t line = 0, const char* file = nullptr);
    virtual void SetLogged(bool logged);
    virtual void SetSeverity(int32_t severity);

    // Appends text to the detail (the composed text is made again on next use).
    void AppendDetail(const std::string& text);

    int32_t Code() const { return mCode; }
    int32_t Severity() const { return mSeverity; }
    int32_t Line() const { return mLine; }
    const std::string& File() const { return mFile; }
    const std::string& Detail() const { return mDetail; }
    bool Logged() const { return mLogged; }

    // 0 "Continuing", 1 "StateChanged", 2 "Critcal", else "Unknown".
    static const char* SeverityName(int32_t severity);
    // The description of an error code; the service defines none, so every
    // code reads "Undefined exception.".
    static const char* CodeDescription(int32_t code);

protected:
    // The line and file part of Raise, shared by the derived classes.
    void Relocate(int32_t line, const char* file);

private:
    int32_t mSeverity = 2;
    int32_t mCode;
    std::string mFile;
    int32_t mLine;
    std::string mDetail;
    mutable bool mLogged = true;
    mutable std::string mComposed;
};

// Allocation failure of the library (error code 1).
class MemoryException : public std::exception {
public:
    const char* what() const noexcept override { return mText.c_str(); }
    [[noreturn]] virtual void Raise() { throw MemoryException(*this); }
    // Sets the text to "Exception (1) " and the description of code 1; returns it.
    virtual const std::string& Describe();

private:
    std::string mText;
};

} // namespace QORCommon
