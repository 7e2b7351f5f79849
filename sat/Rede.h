// The SAT device's network settings: how the equipment reaches the network (cable or Wi-Fi,
// DHCP, PPPoE or a fixed address, a proxy), the small XML document that carries them with the
// network-interface command, its writer, its reader and the text codes of its three lists.
// The document declares UTF-8 and crosses the model's edge as UTF-8 bytes.
#pragma once

#include <QByteArray>
#include <QString>

#include "nfe/model/Gerador.h"
#include "nfe/model/Leitor.h"

enum TTipoInterface { infETHE, infWIFI };
enum TSegSemFio { segNONE, segWEP, segWPA, segWPA2, segWPA_PERSONAL, segWPA_ENTERPRISE };
enum TTipoLan { lanDHCP, lanPPPoE, lanIPFIX };

// Codes in both directions; an unknown text gives the list's first value with ok false, letter
// case does not matter. The empty text is segNONE's own code.
QString TipoInterfaceToStr(TTipoInterface t);
TTipoInterface StrToTipoInterface(bool& ok, const QString& s);
QString SegSemFioToStr(TSegSemFio t);
TSegSemFio StrToSegSemFio(bool& ok, const QString& s);
QString TipoLanToStr(TTipoLan t);
TTipoLan StrToTipoLan(bool& ok, const QString& s);

class TRede {
public:
    TRede() { Clear(); }

    TTipoInterface tipoInter = infETHE;
    QString SSID;
    TSegSemFio seg = segNONE;
    QString codigo;
    TTipoLan tipoLan = lanDHCP;
    QString lanIP, lanMask, lanGW, lanDNS1, lanDNS2;
    QString usuario, senha;
    int proxy = 0;  // 0 none, 1 configured, 2 transparent
    QString proxy_ip;
    int proxy_porta = 0;
    QString proxy_user, proxy_senha;

    void Clear();
    // The document, one element a line, indented by three blanks a level.
    QByteArray GetXMLString() const;
    // Reads a document into the model (cleared first); the text is not kept.
    void SetXMLString(const QByteArray& AValue);
    QByteArray AsXMLString() const { return GetXMLString(); }
    void SetAsXMLString(const QByteArray& v) { SetXMLString(v); }
    // EFileError when the file cannot be read; the model is then left as it was.
    bool LoadFromFile(const QString& AFileName);
    // The document as lines ending in CR LF. EFileError when it cannot be written; an empty
    // name writes nothing.
    bool SaveToFile(const QString& AFileName, bool ApenasTagsAplicacao = false) const;
};

class TRedeW {
public:
    explicit TRedeW(const TRede* AOwner) : Rede(AOwner) {}
    TGerador Gerador;
    const TRede* Rede;
    ::TGeradorOpcoes& Opcoes() { return Gerador.Opcoes; }
    // True when no alert arose.
    bool GerarXml();
};

class TRedeR {
public:
    explicit TRedeR(TRede* AOwner) : Rede(AOwner) {}
    TLeitor Leitor;
    TRede* Rede;
    bool LerXml();
};
