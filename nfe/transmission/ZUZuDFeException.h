// The exception class of the fiscal-document layer: the utility routines, the signing and
// transport facade, the base component, the web-service template and the NF-e services raise
// it (or a class derived from it) for their own failures, always with a Portuguese message
// that the issuing windows show.
#pragma once

#include "platform/Exceptions.h"

class EZUZuDFeException : public EKorva {
public:
    // The message as given (texts are Unicode already, so no conversion is needed).
    explicit EZUZuDFeException(const QString& Msg) : EKorva(Msg) {}
    // The message unchanged; the same as the constructor.
    static EZUZuDFeException CreateDef(const QString& Msg) { return EZUZuDFeException(Msg); }
};

// The certificate's private key cannot be exported.
class EZUZuDFeExceptionNoPrivateKey : public EZUZuDFeException {
public:
    explicit EZUZuDFeExceptionNoPrivateKey(const QString& Msg = QStringLiteral("Certificado não permite Exportar Chave Privada."))
        : EZUZuDFeException(Msg) {}
};
