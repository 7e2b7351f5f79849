// The devices the local settings test: the thermal-printer routines (DR-700, MP-20) and
// the Bematech library (MP-2500). The modules that drive them register their
// implementation here; until one is registered, the test says in a message that it is
// not available. The outside fiscal integrator, which the SAT test also drives, is
// registered in platform/IntegradorFiscal.h.
//
// The SAT status window of the program's own fiscal route is the form
// "TfProgresso_NFe_NFCe" of the form factory: the local settings create it, set its
// properties "bSAT" (true) and "NFe_Executar" (11, SAT status query) and show it modally.
#pragma once

#include <QString>
#include <functional>
#include <memory>

// The Bematech printer library, as the MP-2500 test calls it. Every call returns the
// library's code: 1 is success.
class IBematech {
public:
    virtual ~IBematech() = default;
    virtual int ConfiguraModeloImpressora(int modelo) = 0;
    virtual int IniciaPorta(const QString& porta) = 0;
    virtual int FormataTX(const QString& texto, int tipoLetra, int italico, int sublinhado, int expandido, int enfatizado) = 0;
    virtual int AcionaGuilhotina(int modo) = 0;  // 1: total cut
    virtual int FechaPorta() = 0;
};

struct TServicosDispositivos {
    // The thermal-printer routines (TImpTermica): status, one line, one text file.
    std::function<bool(const QString& porta)> StatusImpressora;
    std::function<bool(const QString& porta, const QString& linha, bool guilhotina)> ImprimirLinha;
    std::function<void(const QString& porta, const QString& arquivo, bool guilhotina)> ImprimirArquivo;
    // A new connection to the Bematech library (null: not available).
    std::function<std::unique_ptr<IBematech>()> Bematech;
};

// The registered implementations (empty members: not available yet).
TServicosDispositivos& ServicosDispositivos();

// Tells the operator that a device or component is not available in this version:
// "Atenção...\n" + what + " ainda não está disponível nesta versão do sistema."
void AvisoNaoDisponivel(const QString& oque);
