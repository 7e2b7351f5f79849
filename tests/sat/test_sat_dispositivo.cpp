// The SAT device model: the reply and status layouts, the folder rule and the settings, the
// base model's refusals, and the library models bound to the test device library.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <QDate>
#include <QTime>

#include "sat/ZUZuSATDinamico.h"
#include "sat/Rede.h"

namespace test_sat_dispositivo {

// The SAT component as the device object and the settings see it.
class Dono : public IZUZuSATDono {
public:
    // NomeDLL hands out the current value at each call, so a test can change this field after
    // building a model and the next Inicializar uses the new library.
    QString nome = QStringLiteral(KORVA_SAT_DUBLE);
    QByteArray codigo = "12345678";
    // NumeroSessao returns this without advancing it. A test that wants to tell calls apart must
    // increment it before each command.
    int sessao = 100;
    // Counts the calls of CodigoDeAtivacao, so a test can tell whether a command asked the owner
    // for its code or used the one it was given.
    int pedidosDeCodigo = 0;
    bool emDesenho = false;
    // An empty function means no hook: TemOnCalcPath then answers false. OnCalcPath must not be
    // called in that state, because invoking an empty std::function throws.
    std::function<void(QString&, const QString&, TDateTime)> calcPath;
    // Receives this while the object is still being built. As the last field it is built after the
    // others, so they already hold their values by then.
    TZUZuSATConfig config{this};

    QString NomeDLL() const override { return nome; }
    QByteArray CodigoDeAtivacao() override
    {
        ++pedidosDeCodigo;
        return codigo;
    }
    int NumeroSessao() const override { return sessao; }
    TZUZuSATConfig& Config() override { return config; }
    bool EmDesenho() const override { return emDesenho; }
    bool TemOnCalcPath() const override { return bool(calcPath); }
    void OnCalcPath(QString& p, const QString& c, TDateTime d) override { calcPath(p, c, d); }
};

TEST(SATResposta, RepliesSplitIntoTheirFields)
{
    // One row per reply shape. With more than three fields, a four-digit third field is the error
    // code and moves the message and both SEFAZ fields one place right:
    // "9|06001|1999|Erro|12|Rejeitado" gives SEFAZ code 12, while with 199 the message is "199",
    // the code is read from "Erro" as 0 and the SEFAZ message is "12".
    struct Caso {
        const char* resposta;
        int sessao, retorno, erro;
        const char* mensagem;
        int sefaz;
        const char* mensagemSefaz;
        int campos;
    } casos[] = {
        // a sale: four zeros are the error code, the message moves to field 3
        {"123456|06000|0000|Emitido com sucesso + conteudo notas.|100|Autorizado|QmFzZTY0|dados", 123456, 6000, 0,
         "Emitido com sucesso + conteudo notas.", 100, "Autorizado", 8},
        // a status: field 2 is the message
        {"42|10000|Resposta com Sucesso.|0|  nada  |900004019|DHCP", 42, 10000, 0, "Resposta com Sucesso.", 0, "nada", 7},
        // one field: everything is the message
        {"Falha de comunicação", 0, 0, 0, "Falha de comunicação", 0, "", 1},
        // three fields, the third no error code
        {"7|08000|Bloqueado", 7, 8000, 0, "7|08000|Bloqueado", 0, "", 3},
        // three fields, the third an error code: still the whole text as the message
        {"7|08000|1234", 7, 8000, 1234, "7|08000|1234", 0, "", 3},
        // an error code among blanks counts; three or five digits do not
        {"9|06001| 1999 |Erro|12|Rejeitado", 9, 6001, 1999, "Erro", 12, "Rejeitado", 6},
        {"9|06001|199|Erro|12|Rejeitado", 9, 6001, 0, "199", 0, "12", 6},
        {"9|06001|19990|Erro|x|Rejeitado", 9, 6001, 0, "19990", 0, "x", 6},
        // non-numeric codes read as 0
        {"abc|def|Mensagem|s/n|Sefaz", 0, 0, 0, "Mensagem", 0, "Sefaz", 5},
        {"", 0, 0, 0, "", 0, "", 0},
        {"1|2|||", 1, 2, 0, "", 0, "", 5},
    };
    // The same object takes all rows in turn, so a short reply also proves that the values of the
    // longer one before it are gone: the one-field row must read session 0 after a row with
    // session 42.
    TZUZuSATResposta r;
    for (const Caso& c : casos) {
        r.SetRetornoStr(QString::fromUtf8(c.resposta));
        EXPECT_EQ(r.numeroSessao(), c.sessao) << c.resposta;
        EXPECT_EQ(r.codigoDeRetorno(), c.retorno) << c.resposta;
        EXPECT_EQ(r.codigoDeErro(), c.erro) << c.resposta;
        EXPECT_EQ(r.mensagemRetorno(), QString::fromUtf8(c.mensagem)) << c.resposta;
        EXPECT_EQ(r.codigoSEFAZ(), c.sefaz) << c.resposta;
        EXPECT_EQ(r.mensagemSEFAZ(), QString::fromUtf8(c.mensagemSefaz)) << c.resposta;
        // The empty reply must give 0 fields, although splitting an empty string in Qt yields one
        // empty part by default. Trailing separators do count: "1|2|||" has 5 fields.
        EXPECT_EQ(r.RetornoLst().size(), c.campos) << c.resposta;
        // The raw text stays as received, including the blanks that are trimmed from the separate
        // fields.
        EXPECT_EQ(r.RetornoStr(), QString::fromUtf8(c.resposta));
    }
}

// A status reply of 27 fields (no LISTA_FINAL) or 28, with the state as the last field.
QStringList Status(bool comListaFinal, const QString& estado)
{
    // These first 22 fields, at indexes 0 to 21, are common to both layouts. The optional one
    // takes index 22, and the four dates and the state follow it.
    QStringList c = {QStringLiteral("5"),  QStringLiteral("10000"), QStringLiteral("Resposta com Sucesso."), QStringLiteral(""),
                     QStringLiteral(""), QStringLiteral("900004019"), QStringLiteral("ipfix"), QStringLiteral("10.0.0.9"),
                     QStringLiteral("00:11:22:33:44:55"), QStringLiteral("255.255.255.0"), QStringLiteral("10.0.0.1"),
                     QStringLiteral("8.8.8.8"), QStringLiteral("8.8.4.4"), QStringLiteral("NAO_CONECTADO"), QStringLiteral("MEDIO"),
                     QStringLiteral("4 Gbytes"), QStringLiteral("30 Mbytes"), QStringLiteral("20181130153045"),
                     QStringLiteral("01.00.00"), QStringLiteral("00.07"), QStringLiteral("35181111111111111111590000040190000014123456"),
                     QStringLiteral("35181111111111111111590000040190000001123450")};
    // This field shifts the five after it by one: the first of the four dates is at index 22 in a
    // reply of 27 fields and at 23 in one of 28. The reader must therefore go by the number of
    // fields.
    if (comListaFinal) c << QStringLiteral("35181111111111111111590000040190000014123456");
    // The blanks around the first date must not stop it from being read; the test below expects
    // 15:00 from it.
    c << QStringLiteral(" 20181130150000 ") << QStringLiteral("20181130153000") << QStringLiteral("20150101000000")
      << QStringLiteral("20251231235959") << estado;
    return c;
}

TEST(SATStatus, TheStatusLayoutOf27And28Fields)
{
    for (bool lista : {false, true}) {
        const QStringList campos = Status(lista, QStringLiteral("BLOQUEIO_AUTONOMO"));
        ASSERT_EQ(campos.size(), lista ? 28 : 27);
        TRede rede;
        // The status reply carries no SSID, so this value must survive the call: the reader fills
        // in the network fields it knows and leaves the rest of rede alone.
        rede.SSID = QStringLiteral("fica");
        TZUZuSATStatus s;
        s.VER_SB = QStringLiteral("antigo");
        LerStatusOperacional(campos, rede, s);
        // The reply has "ipfix" in lower case, so the match ignores case.
        EXPECT_EQ(rede.tipoLan, lanIPFIX);
        EXPECT_EQ(rede.lanIP, QStringLiteral("10.0.0.9"));
        EXPECT_EQ(rede.lanMask, QStringLiteral("255.255.255.0"));
        EXPECT_EQ(rede.lanDNS2, QStringLiteral("8.8.4.4"));
        EXPECT_EQ(rede.SSID, QStringLiteral("fica"));
        EXPECT_EQ(s.NSERIE, QStringLiteral("900004019"));
        EXPECT_EQ(s.LAN_MAC, QStringLiteral("00:11:22:33:44:55"));
        EXPECT_EQ(s.STATUS_LAN, lanNAO_CONECTADO);
        EXPECT_EQ(s.NIVEL_BATERIA, batMEDIO);
        // Dates arrive as fourteen digits, year first: 20181130153045 is 30 November 2018,
        // 15:30:45.
        EXPECT_EQ(s.DH_ATUAL, TDateTime(QDate(2018, 11, 30), QTime(15, 30, 45)));
        EXPECT_EQ(s.VER_LAYOUT, QStringLiteral("00.07"));
        EXPECT_EQ(s.LISTA_FINAL.isEmpty(), !lista);
        EXPECT_EQ(s.DH_CFe, TDateTime(QDate(2018, 11, 30), QTime(15, 0)));
        EXPECT_EQ(s.DH_ULTIMA, TDateTime(QDate(2018, 11, 30), QTime(15, 30)));
        EXPECT_EQ(s.CERT_VENCIMENTO, TDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)));
        EXPECT_EQ(s.ESTADO_OPERACAO, opBLOQUEIO_AUTONOMO);
    }
    // The state may come as a number or as a name in either case. A number without a name, such as
    // 7, is kept as it is and has an empty text, while an unknown name falls back to
    // opDESBLOQUEADO.
    struct {
        const char* campo;
        TZUZuSATEstadoOperacao estado;
        const char* texto;
    } estados[] = {{"2", opBLOQUEIO_CONTRIBUINTE, "BLOQUEIO_CONTRIBUINTE"},
                   {"7", static_cast<TZUZuSATEstadoOperacao>(7), ""},
                   {"bloqueio_sefaz", opBLOQUEIO_SEFAZ, "BLOQUEIO_SEFAZ"},
                   {"DESCONHECIDO", opDESBLOQUEADO, "DESBLOQUEADO"}};
    for (const auto& e : estados) {
        TRede rede;
        TZUZuSATStatus s;
        LerStatusOperacional(Status(true, QString::fromLatin1(e.campo)), rede, s);
        EXPECT_EQ(s.ESTADO_OPERACAO, e.estado) << e.campo;
        EXPECT_EQ(TZUZuSATStatus::EstadoOperacaoToStr(s.ESTADO_OPERACAO), QString::fromLatin1(e.texto)) << e.campo;
    }
    // A short reply leaves the cleared values; a bad date reads as 0.
    TRede rede;
    TZUZuSATStatus s;
    // An old value placed here must vanish even though the two-field reply never reaches the
    // serial number, which shows that the status is cleared before the fields are read.
    s.NSERIE = QStringLiteral("velho");
    LerStatusOperacional({QStringLiteral("1"), QStringLiteral("10000")}, rede, s);
    EXPECT_TRUE(s.NSERIE.isEmpty());
    EXPECT_EQ(s.ESTADO_OPERACAO, opDESBLOQUEADO);
    // Month 13 and day 32 have the right length but are no date; the next value has only 13
    // digits. Both must give the zero date and raise nothing.
    EXPECT_EQ(LerDataHoraSAT(QStringLiteral("20181332000000")), TDateTime());
    EXPECT_EQ(LerDataHoraSAT(QStringLiteral("2018113015304")), TDateTime());

    // Starts as true so that the false expected below can only come from the conversion. An
    // unknown text still returns a usable value, batALTO, and the flag alone tells it from a real
    // one.
    bool ok = true;
    EXPECT_EQ(TZUZuSATStatus::StrToNivelBateria(ok, QStringLiteral("cheio")), batALTO);
    EXPECT_FALSE(ok);
    EXPECT_EQ(TZUZuSATStatus::StatusLanToStr(lanNAO_CONECTADO), QStringLiteral("NAO_CONECTADO"));
}

TEST(SATConfigArquivos, TheFoldersOfTheStoredFiles)
{
    Dono dono;
    TZUZuSATConfigArquivos a(&dono);
    const TDateTime novembro(QDate(2018, 11, 5), QTime(10, 0));
    a.SepararPorCNPJ = true;
    a.SetSepararPorMes(true);
    // The CNPJ level keeps only the digits. Without a year level the month folder carries the year
    // itself, 201811, so that the same month of two years does not share a folder.
    EXPECT_EQ(a.CalcPath(QStringLiteral("/dados/cfe"), QStringLiteral("11.222.333/0001-81"), novembro),
              QStringLiteral("/dados/cfe/11222333000181/201811/"));
    // With the year as its own level the month shrinks to two digits, 2018/11. The base folder
    // below already ends in a delimiter, which must not be doubled.
    a.SepararPorAno = true;
    EXPECT_EQ(a.CalcPath(QStringLiteral("/dados/cfe/"), QStringLiteral("11.222.333/0001-81"), novembro),
              QStringLiteral("/dados/cfe/11222333000181/2018/11/"));
    // Without a CNPJ the issuer's; without either no level.
    dono.config.emit_CNPJ = QStringLiteral("12.345.678/0001-95");
    a.SepararPorModelo = true;
    a.SetSepararPorDia(true);
    // Shows the full order of levels: CNPJ, model, year, month, day. The base folder's closing
    // backslash is accepted as a delimiter, so no slash is added after it, and the levels
    // themselves are joined with slashes.
    EXPECT_EQ(a.CalcPath(QStringLiteral("c:\\cfe\\"), QString(), novembro), QStringLiteral("c:\\cfe\\12345678000195/CFe/2018/11/05/"));
    dono.config.emit_CNPJ.clear();
    a.SepararPorModelo = a.SepararPorAno = false;
    // Turning the month off also turns the day off, since a day folder without its month would mix
    // the files of different months. The next check depends on this.
    a.SetSepararPorMes(false);
    EXPECT_FALSE(a.SepararPorDia());
    // A CNPJ text without digits counts as none, and the issuer's was cleared above, so only the
    // base folder with its closing delimiter remains.
    EXPECT_EQ(a.CalcPath(QStringLiteral("/dados"), QStringLiteral("sem digitos"), novembro), QStringLiteral("/dados/"));

    // The hook sees the folder, the CNPJ digits and the date, and may change the folder.
    a.SetSepararPorMes(true);
    QString cnpjVisto;
    TDateTime dataVista;
    // The hook appends "/extra" and the expected path has no doubled slash, with the closing
    // delimiter after the addition. The delimiter is thus put on after the hook has run.
    dono.calcPath = [&](QString& p, const QString& c, TDateTime d) {
        cnpjVisto = c;
        dataVista = d;
        p += QStringLiteral("/extra");
    };
    EXPECT_EQ(a.CalcPath(QStringLiteral("/dados"), QStringLiteral("11.222.333/0001-81"), novembro),
              QStringLiteral("/dados/11222333000181/201811/extra/"));
    EXPECT_EQ(cnpjVisto, QStringLiteral("11222333000181"));
    EXPECT_EQ(dataVista, novembro);
    // A date of 0 is now.
    a.CalcPath(QStringLiteral("/dados"), QString(), TDateTime());
    // Only the day is compared, because the clock moves on between the call and this line.
    EXPECT_EQ(dataVista.toQDate(), QDate::currentDate());
}

TEST(SATConfigArquivos, StoredFoldersAndTheirDefaults)
{
    Dono dono;
    TZUZuSATConfigArquivos a(&dono);
    // An empty base folder falls back to Vendas beside the program. CalcPath closes its result
    // with a delimiter, while the folder getters below return theirs without one.
    EXPECT_EQ(a.CalcPath(QString(), QString(), TDateTime()), QCoreApplication::applicationDirPath() + QStringLiteral("/Vendas/"));
    EXPECT_EQ(a.PastaEnvio(), QCoreApplication::applicationDirPath() + QStringLiteral("/Enviado"));
    // The setter trims the blanks and then drops a closing delimiter, backslash as well as slash,
    // so the stored folder has one form however it was typed.
    a.SetPastaCFeCancelamento(QStringLiteral("  /dados/canc\\ "));
    EXPECT_EQ(a.PastaCFeCancelamento(), QStringLiteral("/dados/canc"));
    a.SetPastaCFeVenda(QStringLiteral("/dados/vendas/"));
    EXPECT_EQ(a.PastaCFeVenda(), QStringLiteral("/dados/vendas"));
    // At design time an empty folder stays empty. Outside it the getter would put in the default
    // under the program's folder, as seen above for PastaEnvio.
    dono.emDesenho = true;
    a.SetPastaEnvio(QString());
    EXPECT_TRUE(a.PastaEnvio().isEmpty());
    EXPECT_EQ(a.PrefixoArqCFeCanc, QStringLiteral("ADC"));

    TZUZuSATConfig& c = dono.config;
    EXPECT_DOUBLE_EQ(c.infCFe_versaoDadosEnt, 0.07);
    EXPECT_EQ(c.emit_cRegTribISSQN, RTISSMicroempresaMunicipal);
    // Switching UTF-8 off changes the code page only if it was UTF-8: 1252 stays 1252, whereas
    // 65001 goes to 0.
    c.PaginaDeCodigo = 1252;
    c.SetEhUTF8(false);
    EXPECT_EQ(c.PaginaDeCodigo, 1252);
    c.SetEhUTF8(true);
    EXPECT_EQ(c.PaginaDeCodigo, 65001);
    EXPECT_TRUE(c.EhUTF8());
    c.SetEhUTF8(false);
    EXPECT_EQ(c.PaginaDeCodigo, 0);

    try {
        // The constructor itself must refuse a null owner; FAIL is reached only if it does not
        // throw.
        TZUZuSATConfigArquivos semDono(nullptr);
        FAIL();
    } catch (const EZUZuSATErro& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Dono de TZUZuSATConfig deve ser TZUZuSAT"));
    }
}

TEST(SATClass, TheModelWithoutALibraryImplementsNothing)
{
    Dono dono;
    TZUZuSATClass nenhum(&dono);
    EXPECT_EQ(nenhum.ModeloStr(), QStringLiteral("Não Definido"));
    try {
        nenhum.ConsultarSAT();
        FAIL();
    } catch (const EZUZuSATErro& e) {
        // Only the start of the message is fixed here: the command's name, then the model's. Text
        // may follow the blank line.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Procedure: ConsultarSAT \n não implementada para o SAT: Não Definido\n\n")))
            << e.message().toStdString();
    }
    EXPECT_THROW(nenhum.Inicializar(), EZUZuSATErro);
    EXPECT_THROW(nenhum.TrocarCodigoDeAtivacao("a", 1, "b"), EZUZuSATErro);
    // Releasing a model that was never initialised must be harmless; an exception here would fail
    // the test.
    nenhum.DesInicializar();
    try {
        TZUZuSATClass semDono(nullptr);
        FAIL();
    } catch (const EZUZuSATErro& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Essa Classe deve ser instanciada por TZUZuSAT"));
    }
}

// ---- the library models against the test device --------------------------------------------

// The test device's own control functions, through a handle of the test's own.
class Controle {
public:
    Controle()
    {
        // Opens the same library file that the models open. The process holds one copy of it, so
        // the calls a model makes are visible through this handle.
        if (!lib_.Abre(QStringLiteral(KORVA_SAT_DUBLE))) throw std::runtime_error(lib_.Erro().toStdString());
        // The cast is the only statement of the signature. The compiler cannot check it against
        // the library, so a change to an exported function must be repeated here.
        roteiro_ = reinterpret_cast<void (*)(const char*, const char*)>(lib_.Procura("DubleSAT_Roteiro"));
        chamada_ = reinterpret_cast<const char* (*)(std::int32_t)>(lib_.Procura("DubleSAT_Chamada"));
        numero_ = reinterpret_cast<std::int32_t (*)()>(lib_.Procura("DubleSAT_NumeroDeChamadas"));
        reinterpret_cast<void (*)()>(lib_.Procura("DubleSAT_Limpa"))();
    }
    // Sets the reply for one command. The text starts after the session number, which the device
    // puts in front itself from the call it answers.
    void Roteiro(const char* comando, const char* resto) { roteiro_(comando, resto); }
    // The last call's name and arguments.
    QStringList Ultima() const { return QString::fromUtf8(chamada_(numero_() - 1)).split(QChar(0x1f)); }
    int Chamadas() const { return numero_(); }

private:
    // The three pointers below lead into this library and are valid only while it stays loaded.
    TBibliotecaDinamica lib_;
    void (*roteiro_)(const char*, const char*) = nullptr;
    const char* (*chamada_)(std::int32_t) = nullptr;
    std::int32_t (*numero_)() = nullptr;
};

bool CarregadaNoProcesso(const char* caminho)
{
    // RTLD_NOLOAD returns a handle only if the library is already in the process and never loads
    // it. A handle obtained this way still adds a reference, so it must be closed or the check
    // itself would keep the library loaded.
    void* h = dlopen(caminho, RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

// A template because the two models are separate classes with their own pointers. The casts to
// const void* bring the different function types into one list.
template <class M>
void TodasLigadas(const M& m)
{
    for (const void* p : {(const void*)m.xSAT_AssociarAssinatura, (const void*)m.xSAT_AtivarSAT, (const void*)m.xSAT_AtualizarSoftwareSAT,
                          (const void*)m.xSAT_BloquearSAT, (const void*)m.xSAT_CancelarUltimaVenda,
                          (const void*)m.xSAT_ComunicarCertificadoICPBRASIL, (const void*)m.xSAT_ConfigurarInterfaceDeRede,
                          (const void*)m.xSAT_ConsultarNumeroSessao, (const void*)m.xSAT_ConsultarSAT,
                          (const void*)m.xSAT_ConsultarStatusOperacional, (const void*)m.xSAT_DesbloquearSAT,
                          (const void*)m.xSAT_EnviarDadosVenda, (const void*)m.xSAT_ExtrairLogs, (const void*)m.xSAT_TesteFimAFim,
                          (const void*)m.xSAT_TrocarCodigoDeAtivacao})
        EXPECT_NE(p, nullptr);
}

TEST(SATDinamico, BothModelsBindTheFifteenByPathAndByBareName)
{
    Dono dono;
    TZUZuSATDinamico_stdcall std(&dono);
    EXPECT_EQ(std.ModeloStr(), QStringLiteral("Emulador_SAT_Dinamico"));
    std.Inicializar();
    TodasLigadas(std);

    Dono pelaBusca;
    // A bare file name, without a folder, is left to the system's library search, so the test
    // library must be on that search path when the test runs.
    pelaBusca.nome = QStringLiteral(KORVA_SAT_DUBLE_NOME);
    TZUZuSATDinamico_cdecl cdecl(&pelaBusca);
    EXPECT_EQ(cdecl.ModeloStr(), QStringLiteral("Emulador_SAT_Dinamico_cdecl"));
    cdecl.Inicializar();
    TodasLigadas(cdecl);
    EXPECT_TRUE(cdecl.ConsultarSAT().startsWith(QStringLiteral("100|")));
}

TEST(SATDinamico, AMissingFileAndAMissingFunction)
{
    Dono dono;
    dono.nome = QStringLiteral("/nao/existe/libsat.so");
    TZUZuSATDinamico_stdcall m(&dono);
    try {
        m.Inicializar();
        FAIL();
    } catch (const EZUZuSATErro& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Arquivo não encontrado: /nao/existe/libsat.so"));
    }
    EXPECT_FALSE(m.BibliotecaAberta());

    // The same model tries again after its failure, now with a library that loads but lacks
    // ConsultarNumeroSessao. The first failure must leave nothing behind that blocks this attempt.
    dono.nome = QStringLiteral(KORVA_SAT_DUBLE_SEM_SESSAO);
    try {
        m.Inicializar();
        FAIL();
    } catch (const EZUZuSATErro& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Erro ao carregar a função: ConsultarNumeroSessao na Biblioteca: %1").arg(dono.nome));
    }
    // The binding stopped at the missing name, alphabetically: those before it stay bound.
    EXPECT_NE(m.xSAT_ConfigurarInterfaceDeRede, nullptr);
    EXPECT_EQ(m.xSAT_ConsultarNumeroSessao, nullptr);
    EXPECT_EQ(m.xSAT_ConsultarSAT, nullptr);
    m.DesInicializar();
    // Release also sets the pointers back to null, including those bound before the failure, so
    // that none leads into a closed library.
    EXPECT_EQ(m.xSAT_AssociarAssinatura, nullptr);

    // A bare name the library search does not find.
    dono.nome = QStringLiteral("libnenhum_sat_assim.so");
    EXPECT_THROW(m.Inicializar(), EZUZuSATErro);
}

TEST(SATDinamico, EachCommandPassesItsArgumentsInOrder)
{
    Controle controle;
    Dono dono;
    TZUZuSATDinamico_stdcall m(&dono);
    m.Inicializar();
    controle.Roteiro("EnviarDadosVenda", "06000|0000|Emitido com sucesso + conteudo notas.|||UEZlIHZlbmRh|20181130|");

    using L = QStringList;
    // In each row the leading 100 of esperado is replaced by the session of the call. The two
    // TrocarCodigoDeAtivacao rows differ in the code: an empty one is fetched from the owner, a
    // given one is used without asking. The new code is sent twice in both.
    struct Caso {
        const char* nome;
        std::function<QString()> chama;
        QStringList esperado;  // after the name
        int pedidosDeCodigo;
    } casos[] = {
        {"AssociarAssinatura", [&] { return m.AssociarAssinatura("11222333000181", "assin"); },
         L{"100", "12345678", "11222333000181", "assin"}, 1},
        {"AtivarSAT", [&] { return m.AtivarSAT(1, "12345678000195", 35); }, L{"100", "1", "12345678", "12345678000195", "35"}, 1},
        {"AtualizarSoftwareSAT", [&] { return m.AtualizarSoftwareSAT(); }, L{"100", "12345678"}, 1},
        {"BloquearSAT", [&] { return m.BloquearSAT(); }, L{"100", "12345678"}, 1},
        {"CancelarUltimaVenda", [&] { return m.CancelarUltimaVenda("CFe3518", "<CFeCanc/>"); },
         L{"100", "12345678", "CFe3518", "<CFeCanc/>"}, 1},
        {"ComunicarCertificadoICPBRASIL", [&] { return m.ComunicarCertificadoICPBRASIL("CERT"); }, L{"100", "12345678", "CERT"}, 1},
        {"ConfigurarInterfaceDeRede", [&] { return m.ConfigurarInterfaceDeRede("<config/>"); }, L{"100", "12345678", "<config/>"}, 1},
        {"ConsultarNumeroSessao", [&] { return m.ConsultarNumeroSessao(77); }, L{"100", "12345678", "77"}, 1},
        {"ConsultarSAT", [&] { return m.ConsultarSAT(); }, L{"100"}, 0},
        {"ConsultarStatusOperacional", [&] { return m.ConsultarStatusOperacional(); }, L{"100", "12345678"}, 1},
        {"DesbloquearSAT", [&] { return m.DesbloquearSAT(); }, L{"100", "12345678"}, 1},
        {"EnviarDadosVenda", [&] { return m.EnviarDadosVenda("<CFe>\xC3\xA7</CFe>"); }, L{"100", "12345678", "<CFe>ç</CFe>"}, 1},
        {"ExtrairLogs", [&] { return m.ExtrairLogs(); }, L{"100", "12345678"}, 1},
        {"TesteFimAFim", [&] { return m.TesteFimAFim("<CFe/>"); }, L{"100", "12345678", "<CFe/>"}, 1},
        {"TrocarCodigoDeAtivacao", [&] { return m.TrocarCodigoDeAtivacao(QByteArray(), 1, "novo123"); },
         L{"100", "12345678", "1", "novo123", "novo123"}, 1},
        {"TrocarCodigoDeAtivacao", [&] { return m.TrocarCodigoDeAtivacao("emergencia", 2, "novo123"); },
         L{"100", "emergencia", "2", "novo123", "novo123"}, 0},
    };
    for (const Caso& c : casos) {
        // Gives each row its own session, 101 for the first and 116 for the last, so a reply or
        // record left from an earlier row cannot pass for the current one.
        ++dono.sessao;
        const int antes = dono.pedidosDeCodigo;
        const QString resposta = c.chama();
        // Holds for ConsultarNumeroSessao(77) too: no call had session 77, so the reply carries
        // the session of the query itself.
        EXPECT_TRUE(resposta.startsWith(QString::number(dono.sessao) + u'|')) << c.nome << " " << resposta.toStdString();
        QStringList esperado = c.esperado;
        esperado[0] = QString::number(dono.sessao);
        esperado.prepend(QString::fromLatin1(c.nome));
        const QStringList ultima = controle.Ultima();
        EXPECT_EQ(ultima, esperado) << c.nome << ": " << ultima.join(u' ').toStdString();
        EXPECT_EQ(dono.pedidosDeCodigo - antes, c.pedidosDeCodigo) << c.nome;
    }

    // The sale's reply, kept by the device, comes back by its session; an unknown one is 11003.
    const int sessaoVenda = 100 + 12;
    ++dono.sessao;
    TZUZuSATResposta r;
    r.SetRetornoStr(m.ConsultarNumeroSessao(sessaoVenda));
    // The reply found is the sale's own, so it bears session 112 and not that of the query, 117.
    EXPECT_EQ(r.numeroSessao(), sessaoVenda);
    EXPECT_EQ(r.codigoDeRetorno(), 6000);
    EXPECT_EQ(r.RetornoLst().value(6), QStringLiteral("UEZlIHZlbmRh"));
    ++dono.sessao;
    r.SetRetornoStr(m.ConsultarNumeroSessao(999));
    EXPECT_EQ(r.codigoDeRetorno(), 11003);
}

TEST(SATDinamico, ReleaseClosesOnlyWhatItOpenedAndABoundPointerIsLeftAlone)
{
    // The checks below mean nothing if something else already holds this library, so the test
    // stops here in that case.
    ASSERT_FALSE(CarregadaNoProcesso(KORVA_SAT_DUBLE_SEM_SESSAO));
    Dono dono;
    dono.nome = QStringLiteral(KORVA_SAT_DUBLE_SEM_SESSAO);
    {
        TZUZuSATDinamico_cdecl m(&dono);
        EXPECT_THROW(m.Inicializar(), EZUZuSATErro);
        // A failed Inicializar leaves the library open; it is the release that must close it.
        EXPECT_TRUE(CarregadaNoProcesso(KORVA_SAT_DUBLE_SEM_SESSAO));
        m.DesInicializar();
        EXPECT_FALSE(CarregadaNoProcesso(KORVA_SAT_DUBLE_SEM_SESSAO));
        m.DesInicializar();  // a second release does nothing
    }

    dono.nome = QStringLiteral(KORVA_SAT_DUBLE);
    // Another user may already have this library loaded, so the end state is compared with this
    // one and not with false.
    const bool antes = CarregadaNoProcesso(KORVA_SAT_DUBLE);
    {
        TZUZuSATDinamico_stdcall m(&dono);
        m.Inicializar();
        // Bound pointers are not bound again: the library is not looked at.
        dono.nome = QStringLiteral("/nao/existe/libsat.so");
        // With a name that cannot be opened, a new binding would throw. Silence proves that
        // pointers already set are skipped.
        EXPECT_NO_THROW(m.LoadDLLFunctions());
        dono.nome = QStringLiteral(KORVA_SAT_DUBLE);
        EXPECT_TRUE(m.BibliotecaAberta());
    }  // destroyed: released once
    EXPECT_EQ(CarregadaNoProcesso(KORVA_SAT_DUBLE), antes);
}

}  // namespace test_sat_dispositivo
