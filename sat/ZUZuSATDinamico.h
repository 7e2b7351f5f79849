// The SAT models that drive the equipment through its maker's shared library, loaded while the
// program runs: fifteen exported functions, one per command, each taking the session number
// first and returning the device's reply as a zero-terminated 8-bit text that belongs to the
// library (copied at once). The stdcall and cdecl models differ only in the functions' calling
// convention; on x86-64 there is one convention, so they differ only in ModeloStr.
#pragma once

#include <cstdint>

#include "sat/ZUZuSATClass.h"

#if defined(__i386__)
// 32-bit x86 is where the two conventions part: under stdcall the called function clears its
// arguments off the stack, under cdecl the caller does. A call through the wrong type would leave
// the stack pointer off by the arguments' size. Elsewhere the macro is empty and both structs
// below hold the same types.
#define KORVA_SAT_STDCALL __attribute__((stdcall))
#else
#define KORVA_SAT_STDCALL
#endif

// The fifteen function types under one calling convention.
#define KORVA_SAT_TIPOS(CONV)                                                                                 \
    using TAssociarAssinatura = const char*(CONV*)(std::int32_t, const char*, const char*, const char*);      \
    using TAtivarSAT = const char*(CONV*)(std::int32_t, std::int32_t, const char*, const char*, std::int32_t); \
    using TAtualizarSoftwareSAT = const char*(CONV*)(std::int32_t, const char*);                              \
    using TBloquearSAT = const char*(CONV*)(std::int32_t, const char*);                                       \
    using TCancelarUltimaVenda = const char*(CONV*)(std::int32_t, const char*, const char*, const char*);     \
    using TComunicarCertificadoICPBRASIL = const char*(CONV*)(std::int32_t, const char*, const char*);        \
    using TConfigurarInterfaceDeRede = const char*(CONV*)(std::int32_t, const char*, const char*);            \
    using TConsultarNumeroSessao = const char*(CONV*)(std::int32_t, const char*, std::int32_t);               \
    using TConsultarSAT = const char*(CONV*)(std::int32_t);                                                   \
    using TConsultarStatusOperacional = const char*(CONV*)(std::int32_t, const char*);                        \
    using TDesbloquearSAT = const char*(CONV*)(std::int32_t, const char*);                                    \
    using TEnviarDadosVenda = const char*(CONV*)(std::int32_t, const char*, const char*);                     \
    using TExtrairLogs = const char*(CONV*)(std::int32_t, const char*);                                       \
    using TTesteFimAFim = const char*(CONV*)(std::int32_t, const char*, const char*);                         \
    using TTrocarCodigoDeAtivacao = const char*(CONV*)(std::int32_t, const char*, std::int32_t, const char*, const char*);

extern "C" {
// Holds types and no data: the device template takes it as C and picks its function pointer types
// from it by name, so both conventions share one body of command code.
struct TConvencaoStdcall {
    KORVA_SAT_TIPOS(KORVA_SAT_STDCALL)
};
struct TConvencaoCdecl {
    // The empty argument leaves plain (*) pointers, which means the compiler's default convention.
    KORVA_SAT_TIPOS()
};
}

// The library model under convention C.
template <class C>
class TZUZuSATDinamico : public TZUZuSATClass {
public:
    // Opens nothing: the library is first touched by LoadDLLFunctions. The name replaces the
    // base's "Não Definido" and is what ModeloStr returns.
    TZUZuSATDinamico(IZUZuSATDono* AOwner, const QString& modelo) : TZUZuSATClass(AOwner) { fpModeloStr = modelo; }
    // The release has to run here, while the pointer members still exist. Once the base destructor
    // runs, a virtual call no longer reaches this class's override.
    ~TZUZuSATDinamico() override { ReleaseDLLFunctions(); }

    // Null means not bound, and both Bind and Funcao depend on that: Bind fills a null pointer and
    // leaves a set one alone, and Funcao refuses to call through a null one.
    typename C::TAssociarAssinatura xSAT_AssociarAssinatura = nullptr;
    typename C::TAtivarSAT xSAT_AtivarSAT = nullptr;
    typename C::TAtualizarSoftwareSAT xSAT_AtualizarSoftwareSAT = nullptr;
    typename C::TBloquearSAT xSAT_BloquearSAT = nullptr;
    typename C::TCancelarUltimaVenda xSAT_CancelarUltimaVenda = nullptr;
    typename C::TComunicarCertificadoICPBRASIL xSAT_ComunicarCertificadoICPBRASIL = nullptr;
    typename C::TConfigurarInterfaceDeRede xSAT_ConfigurarInterfaceDeRede = nullptr;
    typename C::TConsultarNumeroSessao xSAT_ConsultarNumeroSessao = nullptr;
    typename C::TConsultarSAT xSAT_ConsultarSAT = nullptr;
    typename C::TConsultarStatusOperacional xSAT_ConsultarStatusOperacional = nullptr;
    typename C::TDesbloquearSAT xSAT_DesbloquearSAT = nullptr;
    typename C::TEnviarDadosVenda xSAT_EnviarDadosVenda = nullptr;
    typename C::TExtrairLogs xSAT_ExtrairLogs = nullptr;
    typename C::TTesteFimAFim xSAT_TesteFimAFim = nullptr;
    typename C::TTrocarCodigoDeAtivacao xSAT_TrocarCodigoDeAtivacao = nullptr;

    // Binds the fifteen in alphabetical order; the first that fails ends the binding.
    void LoadDLLFunctions() override
    {
        // The text is the name looked up in the library and the pointer's type fixes how it is
        // called, so the two must stay paired. If, on a fresh object, the fifth bind fails, the
        // first four pointers stay set, the fifth is null and the ten after it were never tried. A
        // later call then goes on from the fifth.
        Bind("AssociarAssinatura", xSAT_AssociarAssinatura);
        Bind("AtivarSAT", xSAT_AtivarSAT);
        Bind("AtualizarSoftwareSAT", xSAT_AtualizarSoftwareSAT);
        Bind("BloquearSAT", xSAT_BloquearSAT);
        Bind("CancelarUltimaVenda", xSAT_CancelarUltimaVenda);
        Bind("ComunicarCertificadoICPBRASIL", xSAT_ComunicarCertificadoICPBRASIL);
        Bind("ConfigurarInterfaceDeRede", xSAT_ConfigurarInterfaceDeRede);
        Bind("ConsultarNumeroSessao", xSAT_ConsultarNumeroSessao);
        Bind("ConsultarSAT", xSAT_ConsultarSAT);
        Bind("ConsultarStatusOperacional", xSAT_ConsultarStatusOperacional);
        Bind("DesbloquearSAT", xSAT_DesbloquearSAT);
        Bind("EnviarDadosVenda", xSAT_EnviarDadosVenda);
        Bind("ExtrairLogs", xSAT_ExtrairLogs);
        Bind("TesteFimAFim", xSAT_TesteFimAFim);
        Bind("TrocarCodigoDeAtivacao", xSAT_TrocarCodigoDeAtivacao);
    }

    void ReleaseDLLFunctions() override
    {
        // Once the library is closed the old addresses lead nowhere. Emptying them makes a later
        // command end in Funcao's error instead of a jump into unloaded code, and lets
        // LoadDLLFunctions bind again, since it skips pointers that are set. A new function
        // pointer must be added to this list too.
        TZUZuSATClass::ReleaseDLLFunctions();
        xSAT_AssociarAssinatura = nullptr;
        xSAT_AtivarSAT = nullptr;
        xSAT_AtualizarSoftwareSAT = nullptr;
        xSAT_BloquearSAT = nullptr;
        xSAT_CancelarUltimaVenda = nullptr;
        xSAT_ComunicarCertificadoICPBRASIL = nullptr;
        xSAT_ConfigurarInterfaceDeRede = nullptr;
        xSAT_ConsultarNumeroSessao = nullptr;
        xSAT_ConsultarSAT = nullptr;
        xSAT_ConsultarStatusOperacional = nullptr;
        xSAT_DesbloquearSAT = nullptr;
        xSAT_EnviarDadosVenda = nullptr;
        xSAT_ExtrairLogs = nullptr;
        xSAT_TesteFimAFim = nullptr;
        xSAT_TrocarCodigoDeAtivacao = nullptr;
    }

    // The pattern the other commands follow: Funcao yields the bound pointer or throws, the
    // library is called with the session number first, and Resposta turns the returned text into a
    // QString. The temporary that codigoDeAtivacao() returns lives until the whole expression
    // ends, so its constData() stays valid during the call.
    QString AssociarAssinatura(const QByteArray& CNPJvalue, const QByteArray& assinaturaCNPJs) override
    {
        return Resposta(Funcao(xSAT_AssociarAssinatura, "AssociarAssinatura")(numeroSessao(), codigoDeAtivacao().constData(),
                                                                             CNPJvalue.constData(), assinaturaCNPJs.constData()));
    }
    // Here subComando stands before the activation code. The code and the CNPJ are both plain char
    // pointers, so exchanging them would still compile.
    QString AtivarSAT(std::int32_t subComando, const QByteArray& CNPJ, std::int32_t cUF) override
    {
        return Resposta(Funcao(xSAT_AtivarSAT, "AtivarSAT")(numeroSessao(), subComando, codigoDeAtivacao().constData(),
                                                           CNPJ.constData(), cUF));
    }
    QString AtualizarSoftwareSAT() override
    {
        return Resposta(Funcao(xSAT_AtualizarSoftwareSAT, "AtualizarSoftwareSAT")(numeroSessao(), codigoDeAtivacao().constData()));
    }
    QString BloquearSAT() override
    {
        return Resposta(Funcao(xSAT_BloquearSAT, "BloquearSAT")(numeroSessao(), codigoDeAtivacao().constData()));
    }
    QString CancelarUltimaVenda(const QByteArray& chave, const QByteArray& dadosCancelamento) override
    {
        return Resposta(Funcao(xSAT_CancelarUltimaVenda, "CancelarUltimaVenda")(numeroSessao(), codigoDeAtivacao().constData(),
                                                                               chave.constData(), dadosCancelamento.constData()));
    }
    QString ComunicarCertificadoICPBRASIL(const QByteArray& certificado) override
    {
        return Resposta(Funcao(xSAT_ComunicarCertificadoICPBRASIL, "ComunicarCertificadoICPBRASIL")(
            numeroSessao(), codigoDeAtivacao().constData(), certificado.constData()));
    }
    QString ConfigurarInterfaceDeRede(const QByteArray& dadosConfiguracao) override
    {
        return Resposta(Funcao(xSAT_ConfigurarInterfaceDeRede, "ConfigurarInterfaceDeRede")(
            numeroSessao(), codigoDeAtivacao().constData(), dadosConfiguracao.constData()));
    }
    // Two session numbers go out: numeroSessao() identifies this consultation, while
    // cNumeroDeSessao is the earlier session being asked about.
    QString ConsultarNumeroSessao(std::int32_t cNumeroDeSessao) override
    {
        return Resposta(Funcao(xSAT_ConsultarNumeroSessao, "ConsultarNumeroSessao")(numeroSessao(), codigoDeAtivacao().constData(),
                                                                                   cNumeroDeSessao));
    }
    // The one command sent without the activation code; the session number is its whole argument
    // list.
    QString ConsultarSAT() override { return Resposta(Funcao(xSAT_ConsultarSAT, "ConsultarSAT")(numeroSessao())); }
    QString ConsultarStatusOperacional() override
    {
        return Resposta(Funcao(xSAT_ConsultarStatusOperacional, "ConsultarStatusOperacional")(numeroSessao(),
                                                                                             codigoDeAtivacao().constData()));
    }
    QString DesbloquearSAT() override
    {
        return Resposta(Funcao(xSAT_DesbloquearSAT, "DesbloquearSAT")(numeroSessao(), codigoDeAtivacao().constData()));
    }
    QString EnviarDadosVenda(const QByteArray& dadosVenda) override
    {
        return Resposta(Funcao(xSAT_EnviarDadosVenda, "EnviarDadosVenda")(numeroSessao(), codigoDeAtivacao().constData(),
                                                                         dadosVenda.constData()));
    }
    QString ExtrairLogs() override
    {
        return Resposta(Funcao(xSAT_ExtrairLogs, "ExtrairLogs")(numeroSessao(), codigoDeAtivacao().constData()));
    }
    QString TesteFimAFim(const QByteArray& dadosVenda) override
    {
        return Resposta(Funcao(xSAT_TesteFimAFim, "TesteFimAFim")(numeroSessao(), codigoDeAtivacao().constData(),
                                                                 dadosVenda.constData()));
    }
    // The given code, or the configured one when none is given; the new code goes twice, the
    // second time as its confirmation.
    QString TrocarCodigoDeAtivacao(const QByteArray& codigoDeAtivacaoOuEmergencia, std::int32_t opcao,
                                   const QByteArray& novoCodigo) override
    {
        // Kept in a named variable so that its bytes outlive the statement that chooses them. An
        // empty argument asks the owner for the configured code; any other value, such as an
        // emergency code, goes as given.
        const QByteArray codigo = codigoDeAtivacaoOuEmergencia.isEmpty() ? codigoDeAtivacao() : codigoDeAtivacaoOuEmergencia;
        return Resposta(Funcao(xSAT_TrocarCodigoDeAtivacao, "TrocarCodigoDeAtivacao")(
            numeroSessao(), codigo.constData(), opcao, novoCodigo.constData(), novoCodigo.constData()));
    }

private:
    // A command whose function is not bound (the component runs none before binding all).
    template <class F>
    F Funcao(F f, const char* nome) const
    {
        // The two texts go into one arg call, which fills both places in a single pass. A library
        // path containing "%1" is therefore not taken for a place to fill.
        if (!f) throw EZUZuSATErro(QStringLiteral("Função não carregada: %1 na Biblioteca: %2").arg(QString::fromLatin1(nome), NomeDLL()));
        return f;
    }
    // The library's text copied at once, read in the 8-bit code page.
    static QString Resposta(const char* texto);
};

// Defined in the .cpp, which keeps the code page conversion out of this header. A null pointer
// from the library gives an empty text, which the component treats as no reply.
QString RespostaDaBiblioteca(const char* texto);

// Defined after RespostaDaBiblioteca's declaration on purpose: the call does not depend on C, so
// the name must already be known where the template body is read.
template <class C>
QString TZUZuSATDinamico<C>::Resposta(const char* texto)
{
    return RespostaDaBiblioteca(texto);
}

// Gives the template its stdcall types and its model name. It adds no state, so loading, commands
// and release are the template's own.
class TZUZuSATDinamico_stdcall : public TZUZuSATDinamico<TConvencaoStdcall> {
public:
    explicit TZUZuSATDinamico_stdcall(IZUZuSATDono* AOwner)
        : TZUZuSATDinamico<TConvencaoStdcall>(AOwner, QStringLiteral("Emulador_SAT_Dinamico"))
    {
    }
};

// The cdecl counterpart, told apart at run time by the suffix in its ModeloStr.
class TZUZuSATDinamico_cdecl : public TZUZuSATDinamico<TConvencaoCdecl> {
public:
    explicit TZUZuSATDinamico_cdecl(IZUZuSATDono* AOwner)
        : TZUZuSATDinamico<TConvencaoCdecl>(AOwner, QStringLiteral("Emulador_SAT_Dinamico_cdecl"))
    {
    }
};
