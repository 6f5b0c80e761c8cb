#pragma once

#include <QtGlobal>

class AgencyConnection;
class QWidget;

// Send of a locked service plan to the agency's server, from the ISP list
// and the ISP form, each with its own server link.
namespace IspSend {

void send(qint64 autoid, AgencyConnection& server, QWidget* parent);

}  // namespace IspSend
