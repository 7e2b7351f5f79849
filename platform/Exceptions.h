// Exception classes the whole program shares.
#pragma once

#include <stdexcept>
#include <QString>

// A failure with a message meant for the user (Portuguese).
class EKorva : public std::runtime_error {
public:
    explicit EKorva(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }
private:
    QString message_;
};

// A database error: the statement failed on the server.
class EDatabaseError : public EKorva {
public:
    EDatabaseError(const QString& message, const QString& nativeCode = QString())
        : EKorva(message), nativeCode_(nativeCode) {}
    const QString& nativeCode() const { return nativeCode_; }
private:
    QString nativeCode_;
};

// The silent abort: a routine that has already told the user why it stops throws it;
// the caller's whole operation ends and no further message is shown.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void Abort() { throw EAbort(); }
