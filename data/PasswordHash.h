// Password digests of the system's users.
#pragma once

#include <QString>

constexpr int kPasswordHashIterations = 120000;

// The stored form of a new password: "pbkdf2-sha256$<iterations>$<salt>$<hash>" with salt and
// hash in base64 (PBKDF2 with SHA-256, random 16-byte salt, 32-byte hash).
QString HashPassword(const QString& clear, int iterations = kPasswordHashIterations);

// True when `clear` matches `stored`. A stored legacy digest (32 lower-case hexadecimal
// digits: the MD5 of the password) is accepted as well; then *needsRehash is set, and the
// caller stores HashPassword(clear) in its place. A salted form with fewer iterations than
// the current count also asks for a rehash.
bool VerifyPassword(const QString& stored, const QString& clear, bool* needsRehash = nullptr);

// True when `stored` is a legacy MD5 digest.
bool IsLegacyPasswordDigest(const QString& stored);

