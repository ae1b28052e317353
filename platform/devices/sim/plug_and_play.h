// Plug and Play on the simulated machine: the hardware that is attached,
// the nodes it gives the device tree, and the binding of drivers from the
// driver store (or a given INF) to nodes. Binding a driver to a printer
// node (USBPRINT\...) installs its print driver and adds its printer on the
// node's port, as the system does for a printer that is plugged in.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/sim/device_tree.h"
#include "platform/devices/sim/inf_file.h"
#include "platform/win/types.h"

// The device that sim-printer plugs: a composite USB device (revision 0001)
// with the printer interface MI_00 (the USB printer interface, answered by
// the simulated printer), a USBPRINT\<model> child on port USB<nnn> below
// it (hardware id USBPRINT\<model><idSuffix>), and the scanner interface
// MI_01. Parents come before their children.
std::vector<DeviceNode> MakeCompositePrinter(std::u16string_view vid, std::u16string_view pid, std::u16string_view serial,
                                             std::u16string_view printer, std::u16string_view model,
                                             std::u16string_view idSuffix, DWORD port);
// The lowest USB port number that no attached device uses.
DWORD FreeUsbPortNumber(const std::vector<DeviceNode>& attached);
// Attaches the hardware and enumerates it; FALSE when the state cannot be
// written. With make, the nodes are made from the hardware attached at that
// moment, in the same hold of the devices' lock (none: nothing is attached),
// so that two devices plugged in at once never take one port.
BOOL PlugInDevice(const std::vector<DeviceNode>& nodes);
BOOL PlugInDevice(const std::function<std::vector<DeviceNode>(const std::vector<DeviceNode>& attached)>& make);
// Detaches the device with that instance id and every node below it; FALSE
// when nothing such is attached or in the tree.
BOOL UnplugDevice(std::u16string_view instanceId);

// Nodes of attached hardware that the tree lacks come back without a driver
// (problem 28), then every node without a driver is given the first fitting
// driver of the driver store.
void ReenumerateDevices();

// The port a printer node's instance id ends in ("...&0&USB001"), or empty.
std::u16string PortOfPrinterNode(const DeviceNode& node);

// Binds the driver of an INF to the node of the tree: the node works from
// then on; a printer node also gets its print driver and printer. The files
// of a printer driver come from the folder of sourceInf.
BOOL BindDriver(DeviceNode& node, std::u16string_view infName, const InfFile& inf, const InfDriver& driver,
                std::u16string_view sourceInf);

// Installs the print driver of the model (its files from the INF's folder
// into the driver folder's "3", its record in the spooler); FALSE with the
// error when a file is missing or the spooler refuses.
BOOL InstallModelPrintDriver(const InfFile& inf, const InfDriver& driver, std::u16string_view sourceInf);
// Adds a printer of the driver on the port under the name, or, when the name
// is taken, under the name followed by " (Copy n)" with the lowest free n.
// The name given is answered.
std::optional<std::u16string> AddPrinterUnderFreeName(const std::u16string& name, const std::u16string& driver,
                                                      const std::u16string& port);
