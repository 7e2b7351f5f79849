// The SAT device model, its settings, the reply and the operational status.
#include "sat/ZUZuSATClass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "platform/Clock.h"
#include "sat/Rede.h"

namespace zuzusatclass_cpp {

// Each of these tables serves both directions, enum to text and text to enum, through the
// conversion methods of TZUZuSATStatus.
const TParEnumerado<TZUZuSATStatusLan> kStatusLan[] = {{"CONECTADO", lanCONECTADO}, {"NAO_CONECTADO", lanNAO_CONECTADO}};
const TParEnumerado<TZUZuSATNivelBateria> kBateria[] = {{"ALTO", batALTO}, {"MEDIO", batMEDIO}, {"BAIXO", batBAIXO}};
const TParEnumerado<TZUZuSATEstadoOperacao> kEstados[] = {{"DESBLOQUEADO", opDESBLOQUEADO},
                                                          {"BLOQUEIO_SEFAZ", opBLOQUEIO_SEFAZ},
                                                          {"BLOQUEIO_CONTRIBUINTE", opBLOQUEIO_CONTRIBUINTE},
                                                          {"BLOQUEIO_AUTONOMO", opBLOQUEIO_AUTONOMO},
                                                          {"BLOQUEIO_DESATIVACAO", opBLOQUEIO_DESATIVACAO}};

// Both delimiters count on any platform, so a path typed with backslashes is recognised elsewhere
// too.
bool TerminaComBarra(const QString& s)
{
    return s.endsWith(u'/') || s.endsWith(u'\\');
}

// The folder with its closing delimiter; either delimiter already there is kept.
QString ComBarra(const QString& s)
{
    return TerminaComBarra(s) ? s : s + u'/';
}

// Takes off the outer spaces and then each closing delimiter: " /dados// " becomes "/dados". A
// text made of delimiters alone ends up empty.
QString SemBarraFinal(QString s)
{
    s = s.trimmed();
    while (TerminaComBarra(s)) s.chop(1);
    return s;
}

QString Digitos(const QString& s)
{
    QString d;
    // isDigit also accepts the digits of other scripts, hence the limit to ASCII.
    // "12.345.678/0001-90" gives "12345678000190".
    for (QChar c : s)
        if (c.isDigit() && c.unicode() < 128) d += c;
    return d;
}

// Text that is empty, not a number or too large for an int gives 0, so a caller cannot tell these
// from a real 0.
int Inteiro(const QString& s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
}

}  // namespace zuzusatclass_cpp

using namespace zuzusatclass_cpp;

// ---- the device object ---------------------------------------------------------------------

TZUZuSATClass::TZUZuSATClass(IZUZuSATDono* AOwner) : fpOwner(AOwner)
{
    if (!AOwner) throw EZUZuSATErro(QStringLiteral("Essa Classe deve ser instanciada por TZUZuSAT"));
}

TZUZuSATClass::~TZUZuSATClass()
{
    // Function addresses taken from the library must not be called past this point.
    FBiblioteca.Fecha();
}

void TZUZuSATClass::RaiseNotImplemented(const QString& NomeProcedure) const
{
    // Does not return, which is why the operations below can end without a return statement.
    throw EZUZuSATErro(QStringLiteral("Procedure: %1 \n não implementada para o SAT: %2\n\n"
                                      "Ajude no desenvolvimento do componente SAT.\n"
                                      "Participe do fórum público do componente.")
                           .arg(NomeProcedure, ModeloStr()));
}

void TZUZuSATClass::LoadDLLFunctions()
{
    // Inicializar ends in this exception for a model that does not bring its own loading of
    // functions.
    RaiseNotImplemented(QStringLiteral("LoadDLLFunctions"));
}

void TZUZuSATClass::ReleaseDLLFunctions()
{
    // Closes the library but does not touch the pointers filled by BindDLLFunction. A model has to
    // set its own back to null here, or the next load would keep the old addresses.
    FBiblioteca.Fecha();
}

void TZUZuSATClass::BindDLLFunction(const QString& FuncName, void*& FuncPointer)
{
    // A pointer already filled is taken as bound, so loading twice does no extra work.
    if (FuncPointer) return;
    const QString arquivo = NomeDLL();
    // Just a name with a folder is checked on disk; a bare library name is left to the system's
    // own search, where a missing file in the current folder proves nothing.
    if (TBibliotecaDinamica::TemPasta(arquivo) && !QFile::exists(arquivo))
        throw EZUZuSATErro(QStringLiteral("Arquivo não encontrado: ") + arquivo);
    void* p = nullptr;
    if (FBiblioteca.Abre(arquivo)) p = FBiblioteca.Procura(FuncName.toLatin1().constData());
    // A library that does not open and a function absent from it end in the same error. The
    // pointer stays null, so a later call tries again.
    if (!p) {
        FuncPointer = nullptr;
        throw EZUZuSATErro(QStringLiteral("Erro ao carregar a função: %1 na Biblioteca: %2").arg(FuncName, arquivo));
    }
    FuncPointer = p;
}

void TZUZuSATClass::Inicializar()
{
    LoadDLLFunctions();
}

void TZUZuSATClass::DesInicializar()
{
    ReleaseDLLFunctions();
}

// From here to TrocarCodigoDeAtivacao the operations throw under their own names, and the
// parameters have no names because nothing reads them.
QString TZUZuSATClass::AssociarAssinatura(const QByteArray&, const QByteArray&)
{
    RaiseNotImplemented(QStringLiteral("AssociarAssinatura"));
}

QString TZUZuSATClass::AtivarSAT(std::int32_t, const QByteArray&, std::int32_t)
{
    RaiseNotImplemented(QStringLiteral("AtivarSAT"));
}

QString TZUZuSATClass::AtualizarSoftwareSAT()
{
    RaiseNotImplemented(QStringLiteral("AtualizarSoftwareSAT"));
}

QString TZUZuSATClass::BloquearSAT()
{
    RaiseNotImplemented(QStringLiteral("BloquearSAT"));
}

QString TZUZuSATClass::CancelarUltimaVenda(const QByteArray&, const QByteArray&)
{
    RaiseNotImplemented(QStringLiteral("CancelarUltimaVenda"));
}

QString TZUZuSATClass::ComunicarCertificadoICPBRASIL(const QByteArray&)
{
    RaiseNotImplemented(QStringLiteral("ComunicarCertificadoICPBRASIL"));
}

QString TZUZuSATClass::ConfigurarInterfaceDeRede(const QByteArray&)
{
    RaiseNotImplemented(QStringLiteral("ConfigurarInterfaceDeRede"));
}

QString TZUZuSATClass::ConsultarNumeroSessao(std::int32_t)
{
    RaiseNotImplemented(QStringLiteral("ConsultarNumeroSessao"));
}

QString TZUZuSATClass::ConsultarSAT()
{
    RaiseNotImplemented(QStringLiteral("ConsultarSAT"));
}

QString TZUZuSATClass::ConsultarStatusOperacional()
{
    RaiseNotImplemented(QStringLiteral("ConsultarStatusOperacional"));
}

QString TZUZuSATClass::DesbloquearSAT()
{
    RaiseNotImplemented(QStringLiteral("DesbloquearSAT"));
}

QString TZUZuSATClass::EnviarDadosVenda(const QByteArray&)
{
    RaiseNotImplemented(QStringLiteral("EnviarDadosVenda"));
}

QString TZUZuSATClass::ExtrairLogs()
{
    RaiseNotImplemented(QStringLiteral("ExtrairLogs"));
}

QString TZUZuSATClass::TesteFimAFim(const QByteArray&)
{
    RaiseNotImplemented(QStringLiteral("TesteFimAFim"));
}

QString TZUZuSATClass::TrocarCodigoDeAtivacao(const QByteArray&, std::int32_t, const QByteArray&)
{
    RaiseNotImplemented(QStringLiteral("TrocarCodigoDeAtivacao"));
}

// ---- settings --------------------------------------------------------------------------------

TZUZuSATConfig::TZUZuSATConfig(IZUZuSATDono* AOwner) : FOwner(AOwner)
{
    // Refused here because SetXmlSignLib uses the owner without checking it for null.
    if (!AOwner) throw EZUZuSATErro(QStringLiteral("Dono de TZUZuSATConfig deve ser TZUZuSAT"));
    Clear();
}

void TZUZuSATConfig::SetEhUTF8(bool v)
{
    // 65001 is the UTF-8 code page. Switching off resets the page just when it was UTF-8: 65001
    // becomes 0, while 1252 stays 1252.
    if (v)
        PaginaDeCodigo = 65001;
    else if (PaginaDeCodigo == 65001)
        PaginaDeCodigo = 0;
}

void TZUZuSATConfig::SetXmlSignLib(TSSLXmlSignLib v)
{
    // Stored before the owner is told, so an owner that reads the setting back during the call
    // sees the new value.
    FXmlSignLib = v;
    FOwner->XmlSignLibAlterada(v);
}

void TZUZuSATConfig::Clear()
{
    infCFe_versaoDadosEnt = 0.07;
    ide_CNPJ.clear();
    ide_numeroCaixa = 0;
    // A cleared configuration stands on the test environment; production has to be chosen
    // explicitly.
    ide_tpAmb = taHomologacao;
    emit_CNPJ.clear();
    emit_IE.clear();
    emit_IM.clear();
    emit_cRegTrib = RTSimplesNacional;
    emit_cRegTribISSQN = RTISSMicroempresaMunicipal;
    emit_indRatISSQN = irSim;
    PaginaDeCodigo = 0;
    ArqSchema.clear();
    // Written straight to the field, so Clear does not call the owner back. The constructor runs
    // Clear too, at a time when the owner may still be under construction.
    FXmlSignLib = xsNone;
}

TZUZuSATConfigArquivos::TZUZuSATConfigArquivos(IZUZuSATDono* AOwner) : FOwner(AOwner)
{
    if (!AOwner) throw EZUZuSATErro(QStringLiteral("Dono de TZUZuSATConfig deve ser TZUZuSAT"));
    Clear();
}

void TZUZuSATConfigArquivos::Clear()
{
    SalvarCFe = SalvarCFeCanc = SalvarEnvio = false;
    SepararPorCNPJ = SepararPorModelo = SepararPorAno = false;
    FSepararPorMes = FSepararPorDia = false;
    // Empty means "use the default": the next read of the folder fills it in again through Pasta.
    FPastaCFeVenda.clear();
    FPastaCFeCancelamento.clear();
    FPastaEnvio.clear();
    PrefixoArqCFe = QStringLiteral("AD");
    PrefixoArqCFeCanc = QStringLiteral("ADC");
}

void TZUZuSATConfigArquivos::SetSepararPorMes(bool v)
{
    // Keeps the rule that day folders exist only inside month folders. Month off takes day with
    // it, and day on brings month along; day off leaves month as it was.
    FSepararPorMes = v;
    if (!v) FSepararPorDia = false;
}

void TZUZuSATConfigArquivos::SetSepararPorDia(bool v)
{
    FSepararPorDia = v;
    if (v) FSepararPorMes = true;
}

// Works out the default on first use and stores it in the field passed by reference, so later
// reads return the same folder. With the program in /opt/pdv, "Vendas" gives "/opt/pdv/Vendas". At
// design time an empty field stays empty.
QString TZUZuSATConfigArquivos::Pasta(QString& campo, const char* padrao)
{
    if (campo.isEmpty() && !FOwner->EmDesenho())
        campo = ComBarra(QCoreApplication::applicationDirPath()) + QString::fromLatin1(padrao);
    return campo;
}

QString TZUZuSATConfigArquivos::PastaCFeVenda()
{
    return Pasta(FPastaCFeVenda, "Vendas");
}

QString TZUZuSATConfigArquivos::PastaCFeCancelamento()
{
    return Pasta(FPastaCFeCancelamento, "Cancelamentos");
}

QString TZUZuSATConfigArquivos::PastaEnvio()
{
    return Pasta(FPastaEnvio, "Enviado");
}

void TZUZuSATConfigArquivos::SetPastaCFeVenda(const QString& v)
{
    // Kept without a closing delimiter, like the defaults. Setting an empty text brings the
    // default back at the next read.
    FPastaCFeVenda = SemBarraFinal(v);
}

void TZUZuSATConfigArquivos::SetPastaCFeCancelamento(const QString& v)
{
    FPastaCFeCancelamento = SemBarraFinal(v);
}

void TZUZuSATConfigArquivos::SetPastaEnvio(const QString& v)
{
    FPastaEnvio = SemBarraFinal(v);
}

// Builds the folder from the outside in: base, CNPJ, model, year, month, day. With "/dados", CNPJ
// "12.345.678/0001-90", 5 March 2024 and CNPJ, year, month and day switched on, the result is
// "/dados/12345678000190/2024/03/05/". The folder is computed, not created.
QString TZUZuSATConfigArquivos::CalcPath(const QString& APath, const QString& CNPJ, TDateTime Data)
{
    QString pasta = APath.isEmpty() ? PastaCFeVenda() : APath;
    const auto junta = [&pasta](const QString& parte) { pasta = ComBarra(pasta) + parte; };
    QString cnpj = CNPJ;
    if (SepararPorCNPJ) {
        cnpj = Digitos(CNPJ);
        // Without digits in the argument the issuer's CNPJ from the settings steps in; if that has
        // none either, the level is left out.
        if (cnpj.isEmpty()) cnpj = Digitos(FOwner->Config().emit_CNPJ);
        if (!cnpj.isEmpty()) junta(cnpj);
    }
    if (SepararPorModelo) junta(FOwner->PrefixoCFe());
    if (SepararPorAno || FSepararPorMes || FSepararPorDia) {
        // A zero date stands for now. The filling happens inside this branch, so without any date
        // folder the handler below still receives the zero.
        if (Data.value() == 0) Data = TDateTime(Clock::Now());
        const QDate d = Data.toQDate();
        const QString ano = QString::number(d.year()).rightJustified(4, u'0');
        const QString mes = QString::number(d.month()).rightJustified(2, u'0');
        const QString dia = QString::number(d.day()).rightJustified(2, u'0');
        if (SepararPorAno) junta(ano);
        if (FSepararPorMes) {
            // Without a year folder the month carries the year: "202403" instead of "03".
            // Otherwise March of two years would share one folder.
            junta(SepararPorAno ? mes : ano + mes);
            if (FSepararPorDia) junta(dia);
        }
    }
    // Runs before the last delimiter is added, so the result ends with one whatever the handler
    // leaves in pasta.
    if (FOwner->TemOnCalcPath()) FOwner->OnCalcPath(pasta, cnpj, Data);
    return ComBarra(pasta);
}

// ---- the reply -------------------------------------------------------------------------------

void TZUZuSATResposta::Clear()
{
    FRetornoLst.clear();
    FRetornoStr.clear();
    FmensagemRetorno.clear();
    FmensagemSEFAZ.clear();
    FnumeroSessao = FcodigoDeRetorno = FcodigoDeErro = FcodigoSEFAZ = 0;
}

void TZUZuSATResposta::SetRetornoStr(const QString& AValue)
{
    Clear();
    FRetornoStr = AValue;
    // Splitting an empty text would give a list with one empty item; the test keeps the list empty
    // instead.
    if (!AValue.isEmpty()) FRetornoLst = AValue.split(u'|');
    const qsizetype n = FRetornoLst.size();
    if (n > 1) {
        FnumeroSessao = Inteiro(FRetornoLst[0]);
        FcodigoDeRetorno = Inteiro(FRetornoLst[1]);
    }
    // Index of the message. Some replies put a four-digit error code in front of it, which moves
    // it from 2 to 3. "123|06000|0000|OK|100|Msg" gives error 0, message "OK", SEFAZ code 100 and
    // "Msg"; in "123|08000|Em operação||" field 2 is already the message.
    int pos = 2;
    if (n >= 3) {
        const QString erro = FRetornoLst[2].trimmed();
        static const QRegularExpression quatro(QStringLiteral("^[0-9]{4}$"));
        if (quatro.match(erro).hasMatch()) {
            FcodigoDeErro = erro.toInt();
            pos = 3;
        }
    }
    // The message, the SEFAZ code and the SEFAZ text must be there together. A shorter reply
    // becomes the message as a whole: "123|06000|erro" has 3 fields where more than 4 are needed.
    // Session and return code are still set.
    if (n > pos + 2) {
        FmensagemRetorno = FRetornoLst[pos].trimmed();
        FcodigoSEFAZ = Inteiro(FRetornoLst[pos + 1]);
        FmensagemSEFAZ = FRetornoLst[pos + 2].trimmed();
    } else {
        FmensagemRetorno = AValue;
    }
}

// ---- the status ------------------------------------------------------------------------------

void TZUZuSATStatus::Clear()
{
    NSERIE.clear();
    LAN_MAC.clear();
    // The enums have no "unknown" here: a cleared status reads as connected, battery high and
    // unblocked.
    STATUS_LAN = lanCONECTADO;
    NIVEL_BATERIA = batALTO;
    MT_TOTAL.clear();
    MT_USADA.clear();
    DH_ATUAL = TDateTime();
    VER_SB.clear();
    VER_LAYOUT.clear();
    ULTIMO_CFe.clear();
    LISTA_INICIAL.clear();
    LISTA_FINAL.clear();
    DH_CFe = DH_ULTIMA = CERT_EMISSAO = CERT_VENCIMENTO = TDateTime();
    ESTADO_OPERACAO = opDESBLOQUEADO;
}

QString TZUZuSATStatus::StatusLanToStr(TZUZuSATStatusLan v)
{
    return EnumeradoToStr(v, kStatusLan);
}

TZUZuSATStatusLan TZUZuSATStatus::StrToStatusLan(bool& ok, const QString& s)
{
    return StrToEnumerado(ok, s, kStatusLan);
}

QString TZUZuSATStatus::NivelBateriaToStr(TZUZuSATNivelBateria v)
{
    return EnumeradoToStr(v, kBateria);
}

TZUZuSATNivelBateria TZUZuSATStatus::StrToNivelBateria(bool& ok, const QString& s)
{
    return StrToEnumerado(ok, s, kBateria);
}

QString TZUZuSATStatus::EstadoOperacaoToStr(TZUZuSATEstadoOperacao v)
{
    return EnumeradoToStr(v, kEstados);
}

TZUZuSATEstadoOperacao TZUZuSATStatus::StrToEstadoOperacao(bool& ok, const QString& s)
{
    return StrToEnumerado(ok, s, kEstados);
}

TDateTime LerDataHoraSAT(const QString& campo)
{
    const QString t = campo.trimmed();
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{14}$"));
    // Expects yyyyMMddHHmmss. Checking for 14 digits first means the slices below are numbers;
    // impossible values such as month 13 are refused by the encoders, and either failure gives an
    // empty date.
    if (!digitos.match(t).hasMatch()) return TDateTime();
    TDateTime r;
    TDateTime hora;
    if (!TryEncodeDate(t.mid(0, 4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt(), r)) return TDateTime();
    if (!TryEncodeTime(t.mid(8, 2).toInt(), t.mid(10, 2).toInt(), t.mid(12, 2).toInt(), 0, hora)) return TDateTime();
    // The date holds whole days and the time a fraction of a day, so the sum is the moment:
    // 14:30:00 adds about 0.604.
    return TDateTime(r.value() + hora.value());
}

void LerStatusOperacional(const QStringList& campos, TRede& rede, TZUZuSATStatus& status)
{
    // A field past the end reads as empty, so a short reply leaves blanks instead of reaching
    // outside the list.
    const auto campo = [&campos](qsizetype i) { return i < campos.size() ? campos[i] : QString(); };
    bool ok = false;
    rede.tipoLan = StrToTipoLan(ok, campo(6));
    rede.lanIP = campo(7);
    // Field 8 is passed over because it is the MAC address, which goes to the status. Of rede,
    // just the fields assigned here change; unlike status, it is not cleared first.
    rede.lanMask = campo(9);
    rede.lanGW = campo(10);
    rede.lanDNS1 = campo(11);
    rede.lanDNS2 = campo(12);

    status.Clear();
    status.NSERIE = campo(5);
    status.LAN_MAC = campo(8);
    status.STATUS_LAN = TZUZuSATStatus::StrToStatusLan(ok, campo(13));
    status.NIVEL_BATERIA = TZUZuSATStatus::StrToNivelBateria(ok, campo(14));
    status.MT_TOTAL = campo(15);
    status.MT_USADA = campo(16);
    status.DH_ATUAL = LerDataHoraSAT(campo(17));
    status.VER_SB = campo(18);
    status.VER_LAYOUT = campo(19);
    status.ULTIMO_CFe = campo(20);
    status.LISTA_INICIAL = campo(21);
    // A bar that closes the reply leaves an empty field after the last one: it is not a field
    // of the layout, and counting it would read the dates and the state one field early.
    qsizetype total = campos.size();
    while (total > 0 && campos[total - 1].trimmed().isEmpty())
        --total;
    // Position of the first date. With 28 fields or more, 22 is LISTA_FINAL, the dates take 23 to
    // 26 and the state 27; with 27 fields the dates start at 22 and the state is 26.
    qsizetype n = 22;
    if (total >= 28) {
        status.LISTA_FINAL = campo(22);
        n = 23;
    }
    status.DH_CFe = LerDataHoraSAT(campo(n));
    status.DH_ULTIMA = LerDataHoraSAT(campo(n + 1));
    status.CERT_EMISSAO = LerDataHoraSAT(campo(n + 2));
    status.CERT_VENCIMENTO = LerDataHoraSAT(campo(n + 3));
    const QString estado = campo(n + 4).trimmed();
    // The state may come as a number or as a name: digits are taken as the enum's own value, other
    // text is looked up in the table.
    static const QRegularExpression numero(QStringLiteral("^[0-9]+$"));
    if (numero.match(estado).hasMatch())
        status.ESTADO_OPERACAO = static_cast<TZUZuSATEstadoOperacao>(estado.toInt());
    else
        status.ESTADO_OPERACAO = TZUZuSATStatus::StrToEstadoOperacao(ok, estado);
}
