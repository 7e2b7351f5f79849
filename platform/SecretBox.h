// Secrets kept at rest (passwords and keys the program must send on to a server, a
// device or the fiscal integrator): encrypted with AES-256-GCM under the key of this
// installation, which lives outside the database in a file only the program's user
// can read.
//
// The key file is "KorvaSegredos.key" in the program's folder (ProgramFolder()): one
// line with the 32-byte key in base64. It is created on first use with mode 0600;
// every computer that shares one database needs a copy of the same file, or the
// values protected on another computer cannot be read here. A key file that others
// can read is narrowed to 0600 when it is opened.
//
// A protected value is text: the marker "krv1:" followed by base64 of nonce (12
// bytes), cipher text and tag (16 bytes). A value without the marker is a clear value
// written by an older version: RevealSecret gives it back as it is, and the caller
// stores ProtectSecret(value) at its next save.
#pragma once

#include <QString>

#include "platform/Exceptions.h"

// A protected value could not be read (another installation's key, a damaged value)
// or the key file could not be made.
class ESecretBox : public EKorva {
public:
    explicit ESecretBox(const QString& message) : EKorva(message) {}
};

// The marker that starts every protected value.
inline constexpr const char* kSecretMarker = "krv1:";

// The protected form of `clear` (a new random nonce each call); the empty text stays empty.
QString ProtectSecret(const QString& clear);
// The clear text of a stored value: a protected value is decrypted (ESecretBox when it
// cannot be), an unmarked legacy value is returned unchanged.
QString RevealSecret(const QString& stored);
// True when the stored value carries the marker.
bool IsProtectedSecret(const QString& stored);

// Path of the key file of this installation.
QString SecretKeyFile();
// Forgets the key read from disk (tests that change the program folder).
void ResetSecretKeyCache();
