// The settings of the NF-e component.
#include "nfe/transmission/ZUZuNFeConfiguracoes.h"

#include <QDir>

#include "platform/SecretBox.h"

namespace ZUZuNFeConfiguracoes_cpp {

// Turns an ordinal read from the settings file into its enumeration value. A number below zero or
// above maximo gives padrao instead, and the callers pass the value already held as padrao, so an
// entry out of range leaves the setting as it was.
template <class E>
E ordinalNFe(int v, E maximo, E padrao)
{
    return v >= 0 && v <= int(maximo) ? static_cast<E>(v) : padrao;
}

}  // namespace ZUZuNFeConfiguracoes_cpp

using namespace ZUZuNFeConfiguracoes_cpp;

// ==== TGeralConfNFe

void TGeralConfNFe::SetModeloDF(TfisModeloDF v)
{
    // The enumeration and its numeric code change together here; no other method writes either of
    // them, so ModeloDF and ModeloDFCodigo cannot disagree.
    FModeloDF = v;
    FModeloDFCodigo = ModeloDFToStr(v).toInt();
}

void TGeralConfNFe::SetIdCSC(const QString& v)
{
    // The text already held is kept as it is, which also lets an identifier that was never set
    // stay empty instead of becoming "000000".
    if (v == FIdCSC)
        return;
    bool ok = false;
    const qlonglong n = v.trimmed().toLongLong(&ok);
    // The padding adds zeros but does not cut: "7" gives "000007", "abc" and an empty text give
    // "000000", and "1234567" keeps its seven digits.
    FIdCSC = QString::number(ok ? n : 0).rightJustified(6, QLatin1Char('0'));
}

void TGeralConfNFe::SetCSC(const QString& v)
{
    if (v == FCSC)
        return;
    FCSC = v.trimmed();
}

void TGeralConfNFe::Assign(const TGeralConf& d)
{
    TGeralConf::Assign(d);
    // The source may be plain generic settings; then only the common part copied above applies.
    // The model, the identifier and the CSC go through their setters, so the derived code, the
    // padding and the trimming hold for the copy too.
    if (const auto* n = dynamic_cast<const TGeralConfNFe*>(&d)) {
        SetModeloDF(n->ModeloDF());
        VersaoDF = n->VersaoDF;
        AtualizarXMLCancelado = n->AtualizarXMLCancelado;
        SetIdCSC(n->IdCSC());
        SetCSC(n->CSC());
        VersaoQRCode = n->VersaoQRCode;
        CamposFatObrigatorios = n->CamposFatObrigatorios;
    }
}

void TGeralConfNFe::GravarIni(TIniFile& ini) const
{
    TGeralConf::GravarIni(ini);
    const QString s = FConfiguracoes.SessaoIni;
    ini.WriteString(s, QStringLiteral("IdCSC"), FIdCSC);
    // The security code is a secret of the company: never in clear.
    ini.WriteString(s, QStringLiteral("CSC"), ProtectSecret(FCSC));
    // Enumerations are stored as their ordinals, so inserting or reordering enumerators would
    // change the meaning of files already saved.
    ini.WriteInteger(s, QStringLiteral("ModeloDF"), int(FModeloDF));
    ini.WriteInteger(s, QStringLiteral("VersaoDF"), int(VersaoDF));
    ini.WriteBool(s, QStringLiteral("AtualizarXMLCancelado"), AtualizarXMLCancelado);
    ini.WriteInteger(s, QStringLiteral("VersaoQRCode"), int(VersaoQRCode));
    ini.WriteBool(s, QStringLiteral("CamposFatObrigatorios"), CamposFatObrigatorios);
}

void TGeralConfNFe::LerIni(const TIniFile& ini)
{
    TGeralConf::LerIni(ini);
    const QString s = FConfiguracoes.SessaoIni;
    // This read and those below take the current value as default, so a key missing from the file
    // leaves that setting unchanged.
    SetIdCSC(ini.ReadString(s, QStringLiteral("IdCSC"), FIdCSC));
    // Only a value that is in the file goes through RevealSecret. Without the key the CSC in
    // memory stays, since it is held in clear and could not serve as the default of a protected
    // text.
    if (ini.ValueExists(s, QStringLiteral("CSC")))
        SetCSC(RevealSecret(ini.ReadString(s, QStringLiteral("CSC"), QString())));
    SetModeloDF(ordinalNFe(ini.ReadInteger(s, QStringLiteral("ModeloDF"), int(FModeloDF)), moNFCe, FModeloDF));
    VersaoDF = ordinalNFe(ini.ReadInteger(s, QStringLiteral("VersaoDF"), int(VersaoDF)), ve400, VersaoDF);
    AtualizarXMLCancelado = ini.ReadBool(s, QStringLiteral("AtualizarXMLCancelado"), AtualizarXMLCancelado);
    VersaoQRCode = ordinalNFe(ini.ReadInteger(s, QStringLiteral("VersaoQRCode"), int(VersaoQRCode)), veqr200, VersaoQRCode);
    CamposFatObrigatorios = ini.ReadBool(s, QStringLiteral("CamposFatObrigatorios"), CamposFatObrigatorios);
}

// ==== TArquivosConfNFe

void TArquivosConfNFe::Assign(const TArquivosConf& d)
{
    TArquivosConf::Assign(d);
    if (const auto* n = dynamic_cast<const TArquivosConfNFe*>(&d)) {
        EmissaoPathNFe = n->EmissaoPathNFe;
        SalvarEvento = n->SalvarEvento;
        SalvarApenasNFeProcessadas = n->SalvarApenasNFeProcessadas;
        NormatizarMunicipios = n->NormatizarMunicipios;
        PathNFe = n->PathNFe;
        PathInu = n->PathInu;
        PathEvento = n->PathEvento;
        PathArquivoMunicipios = n->PathArquivoMunicipios;
        DownloadNFe.Assign(n->DownloadNFe);
    }
}

void TArquivosConfNFe::GravarIni(TIniFile& ini) const
{
    TArquivosConf::GravarIni(ini);
    const QString s = FConfiguracoes.SessaoIni;
    ini.WriteBool(s, QStringLiteral("SalvarEvento"), SalvarEvento);
    ini.WriteBool(s, QStringLiteral("SalvarApenasNFeProcessadas"), SalvarApenasNFeProcessadas);
    ini.WriteBool(s, QStringLiteral("EmissaoPathNFe"), EmissaoPathNFe);
    ini.WriteBool(s, QStringLiteral("NormatizarMunicipios"), NormatizarMunicipios);
    ini.WriteString(s, QStringLiteral("PathNFe"), PathNFe);
    ini.WriteString(s, QStringLiteral("PathInu"), PathInu);
    ini.WriteString(s, QStringLiteral("PathEvento"), PathEvento);
    ini.WriteString(s, QStringLiteral("PathArquivoMunicipios"), PathArquivoMunicipios);
    // The download settings share the section with the others and are told apart by the
    // "Download." prefix of their keys.
    ini.WriteString(s, QStringLiteral("Download.PathDownload"), DownloadNFe.PathDownload);
    ini.WriteBool(s, QStringLiteral("Download.SepararPorNome"), DownloadNFe.SepararPorNome);
}

void TArquivosConfNFe::LerIni(const TIniFile& ini)
{
    TArquivosConf::LerIni(ini);
    const QString s = FConfiguracoes.SessaoIni;
    SalvarEvento = ini.ReadBool(s, QStringLiteral("SalvarEvento"), SalvarEvento);
    SalvarApenasNFeProcessadas = ini.ReadBool(s, QStringLiteral("SalvarApenasNFeProcessadas"), SalvarApenasNFeProcessadas);
    EmissaoPathNFe = ini.ReadBool(s, QStringLiteral("EmissaoPathNFe"), EmissaoPathNFe);
    NormatizarMunicipios = ini.ReadBool(s, QStringLiteral("NormatizarMunicipios"), NormatizarMunicipios);
    PathNFe = ini.ReadString(s, QStringLiteral("PathNFe"), PathNFe);
    PathInu = ini.ReadString(s, QStringLiteral("PathInu"), PathInu);
    PathEvento = ini.ReadString(s, QStringLiteral("PathEvento"), PathEvento);
    PathArquivoMunicipios = ini.ReadString(s, QStringLiteral("PathArquivoMunicipios"), PathArquivoMunicipios);
    DownloadNFe.PathDownload = ini.ReadString(s, QStringLiteral("Download.PathDownload"), DownloadNFe.PathDownload);
    DownloadNFe.SepararPorNome = ini.ReadBool(s, QStringLiteral("Download.SepararPorNome"), DownloadNFe.SepararPorNome);
}

QString TArquivosConfNFe::GetPathNFe(TDateTime Data, const QString& CNPJ, int Modelo)
{
    QString descr;
    if (Modelo == 55)
        descr = QStringLiteral("NFe");
    else if (Modelo == 65)
        descr = QStringLiteral("NFCe");
    else if (Modelo == 0)
        descr = FConfiguracoes.Owner() ? FConfiguracoes.Owner()->GetNomeModeloDFe() : QStringLiteral("NFe");
    return GetPath(PathNFe, descr, CNPJ, Data, descr);
}

QString TArquivosConfNFe::GetPathEvento(TfisTpEvento tipoEvento, const QString& CNPJ, TDateTime Data)
{
    QString dir = GetPath(PathEvento, QStringLiteral("Evento"), CNPJ, Data);
    // GetPath builds the folder without the event type. That level is appended afterwards, so this
    // method has to create the final folder itself with mkpath.
    if (AdicionarLiteral) {
        if (!dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        dir += TpEventoToNomeStr(tipoEvento);
        QDir().mkpath(dir);
    }
    return dir;
}

QString TArquivosConfNFe::GetPathInu(const QString& CNPJ)
{
    return GetPath(PathInu, QStringLiteral("Inu"), CNPJ);
}

QString TArquivosConfNFe::GetPathDownload(const QString& xNome, const QString& CNPJ, TDateTime Data)
{
    // The fallback is written into the setting, not just used for this call: later calls see it,
    // and GravarIni saves it as if it had been configured.
    if (DownloadNFe.PathDownload.isEmpty())
        DownloadNFe.PathDownload = PathSalvar();
    QString dir = DownloadNFe.PathDownload;
    if (DownloadNFe.SepararPorNome && !xNome.isEmpty()) {
        QString nome;
        // Accents, blanks, dots and separators are dropped, so the name makes a single folder
        // level: "Açaí 10" gives "Aa10".
        for (QChar c : xNome)
            if (c.unicode() < 128 && c.isLetterOrNumber())
                nome += c;
        if (!dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        dir += nome;
    }
    return GetPath(dir, QStringLiteral("Down"), CNPJ, Data);
}

// ==== TConfiguracoesNFe

TConfiguracoesNFe::TConfiguracoesNFe(TZUZuDFeDono* AOwner) : TConfiguracoes(AOwner, false)
{
    // The parts are created here, not by the base constructor (hence its false argument): while
    // that one runs, a virtual call does not reach this class's CriarParteGeral and
    // CriarParteArquivos. Geral() and Arquivos() cast without a check and rely on the NF-e types
    // being there.
    CriarPartes();
    SessaoIni = QStringLiteral("NFe");
    WebServices().ResourceName = QStringLiteral("ZUZuNFeServicos");
}

void TConfiguracoesNFe::Assign(const TConfiguracoes& d)
{
    TConfiguracoes::Assign(d);
}
