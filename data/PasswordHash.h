// Password digests of the system's users and of the supervisor password.
#pragma once

#include <QString>

// The iterations of a new digest.
constexpr int kPasswordHashIterations = 600000;
// A stored digest with fewer iterations is refused: no value stored by this system ever
// had fewer, so such a value was written by someone else to make guessing cheap.
constexpr int kPasswordHashMinIterations = 100000;

// The stored form of a new password: "pbkdf2-sha256$<iterations>$<salt>$<hash>" with salt and
// hash in base64 (PBKDF2 with SHA-256, random 16-byte salt, 32-byte hash).
QString HashPassword(const QString& clear, int iterations = kPasswordHashIterations);

// The stored form of an older unsalted digest (32 lower-case hexadecimal digits, the MD5 of
// the password) taken under the salted digest: "pbkdf2-sha256-md5$<iterations>$<salt>$<hash>",
// the salted digest of the MD5 text. The upgrade stores it in place of the MD5 digest, so
// that no unsalted digest stays in the database while the password is not known.
QString WrapLegacyPasswordDigest(const QString& md5Hex, int iterations = kPasswordHashIterations);

// True when `clear` matches `stored`. A salted form with fewer iterations than the current
// count, or an older digest taken under the salted one, asks for a rehash (*needsRehash), and
// the caller stores HashPassword(clear) in its place. A bare MD5 digest (an older database)
// is accepted, also asking for a rehash, only while `acceptLegacy` is true: the database has
// not been through the upgrade that takes them under the salted digest (LegacyDigestsRefused).
bool VerifyPassword(const QString& stored, const QString& clear, bool* needsRehash = nullptr, bool acceptLegacy = false);

// True when `stored` is a bare legacy MD5 digest.
bool IsLegacyPasswordDigest(const QString& stored);
// True when `stored` is one of the salted forms above.
bool IsSaltedPasswordDigest(const QString& stored);
