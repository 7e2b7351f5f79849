// Byte ports of the devices of a point of sale (receipt printers, and any cash drawer or
// scale that may come): a port is opened by the name the settings give it, written to
// exclusively, and closed at the end of each operation.
//
// A port name is resolved to a destination in this order:
//  1. the section `PortasDispositivos` of "ConfigCaminhos.ini" in the program's folder,
//     key = the port name as typed (case ignored), value = a device node or file path,
//     or "fila:<queue>" for a raw print queue of the system's print service;
//  2. the usual names: "LPTn" -> /dev/lp(n-1), "USB" or "USBn" -> /dev/usb/lp0 or
//     /dev/usb/lp(n-1), "COMn" -> /dev/ttyS(n-1);
//  3. a name holding a "/" is a path of its own (a device node or a file);
//  4. anything else names no port.
//
// Device nodes and files must exist (nothing is created) and are opened for writing with
// an exclusive lock: a port another program holds does not open. A serial line or a
// pseudo-terminal is put into raw mode, so the bytes reach the device unchanged. A raw
// print queue gathers the bytes and hands them to the print service ("lp -o raw") when
// closed.
//
// Tests can put an opener of their own in place (an in-memory port, for instance).
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class TPortaDispositivo {
public:
    virtual ~TPortaDispositivo() = default;
    // Writes every byte; false when the device refused them.
    virtual bool Escrever(const QByteArray& bytes) = 0;
    // Ends the operation; false when the last bytes could not be delivered.
    // The destructor closes a port that is still open.
    virtual bool Fechar() = 0;

    // Opens the named port; null when it cannot be opened (the reason in *erro).
    static std::unique_ptr<TPortaDispositivo> Abrir(const QString& nome, QString* erro = nullptr);

    // Where a port name leads: a path ("/dev/usb/lp0"), "fila:<queue>", or empty.
    static QString Destino(const QString& nome);

    // Replaces the opener (tests); an empty function restores the real one.
    using Abridor = std::function<std::unique_ptr<TPortaDispositivo>(const QString& nome)>;
    static void SetAbridorParaTestes(Abridor abridor);
};
