#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/LastErrorRecord.h"
#include "discovery/MachineContact.h"
#include "discovery/MachineFactsCollector.h"
#include "platform/RegValueData.h"
#include "support/TestLab.h"

namespace {

using namespace discovery;
using platform::MakeDwordValue;
using platform::MakeStringValue;

constexpr char kLab[] = R"({"machines": [
  {"name": "PC1", "domain": "CORP", "ip": "10.0.0.11",
   "time": {"utc": "2026-12-14T09:30:00", "bias_minutes": -60},
   "transports": [{"name": "\\Device\\NetBT_Tcpip_{8A3E}", "address": "005056C00008", "qos": 65535}],
   "wmi": {"Win32_ComputerSystem": {"TotalPhysicalMemory": "1073741825"},
           "Win32_ComputerSystemProduct": {"Vendor": "  Contoso ", "Name": "Desk 5"}}},
  {"name": "PC2", "domain": "CORP",
   "transports": [{"name": "\\Device\\NetBT_Tcpip_{1}", "address": "00AA00BB00CC", "qos": 1},
                  {"name": "\\Device\\NetBT_Tcpip_{2}", "address": "001122334455FF", "qos": 65535}]},
  {"name": "DOWN", "domain": "CORP", "ip": "10.0.0.12", "registry": {"access": "unreachable"}}]})";

class MachineFactsTest : public ::testing::Test {
 protected:
  MachineFactsTest() {
    const std::string cv = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
    lab.Set("PC1", cv, MakeStringValue("ProductId", "55274-640-1234567-23800"));
    lab.Set("PC1", cv, MakeStringValue("CurrentVersion", "6.1"));
    lab.Set("PC1", cv, MakeStringValue("CurrentBuildNumber", "7601"));
    lab.Set("PC1", cv, MakeDwordValue("InstallDate", 86400 * 2));
    lab.Set("PC1", "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\parameters",
            MakeStringValue("srvcomment", "Reception"));
    const std::string cpu = "HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\";
    lab.Set("PC1", cpu + "0", MakeStringValue("ProcessorNameString", " Core i5 "));
    lab.Set("PC1", cpu + "0", MakeStringValue("VendorIdentifier", "GenuineIntel"));
    lab.Set("PC1", cpu + "0", MakeStringValue("Identifier", "x86 Family 6"));
    lab.Set("PC1", cpu + "0", MakeDwordValue("~MHz", 2394));
    const std::string apps = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    lab.Set("PC1", apps + "{A}", MakeStringValue("DisplayName", "  Tool  "));
    lab.Set("PC1", apps + "{A}", MakeStringValue("DisplayVersion", "1.0"));
    lab.Set("PC1", apps + "KB123", MakeStringValue("Comment", "no display name"));
    lab.Set("PC1", apps + "Editor", MakeStringValue("DisplayName", "Editor"));
  }

  ContactResult Contact(std::string_view machine, uint32_t options) {
    return ContactMachine(services, machine, options, base::DateTime{46000});
  }

  testsupport::TestLab lab{kLab};
  CollectorServices services = MakeCollectorServices(lab.network());
};

TEST_F(MachineFactsTest, EveryFactFromItsSource) {
  const ContactResult r = Contact("PC1", dc::kAllOptions | dc::kName);
  EXPECT_EQ(r.flags & dc::kUnreachable, 0u);
  const MachineFacts& f = r.facts;
  EXPECT_EQ(f.Description, "Reception");
  EXPECT_EQ(f.IPAddress, "10.0.0.11");
  ASSERT_TRUE(f.TimeOfDay);
  EXPECT_EQ(base::FormatDateTime(*f.TimeOfDay), "2026-12-14 10:30:00");  // the machine's local time
  EXPECT_EQ(f.ProductID, "55274-640-1234567-23800");
  EXPECT_EQ(f.OSVersion, "6.1");
  EXPECT_EQ(f.ServicePack, "");
  EXPECT_EQ(base::FormatDateTime(*f.InstallDate), "1970-01-03 00:00:00");
  EXPECT_EQ(f.BuildNumber, 7601);
  EXPECT_EQ(f.PhysicalMemory, 1049600);  // 1,073,741,825 bytes rounded up to whole megabytes, in KB
  EXPECT_EQ(f.ComputerSystemProductName, "Contoso Desk 5");
  EXPECT_EQ(f.BIOSSerialNumber, kWmiItemNotAvailable);
  EXPECT_EQ(f.Processor, "~MHz: 2400 Core i5 (GenuineIntel), x86 Family 6");
  EXPECT_EQ(f.InstalledApps, "Editor\r\nTool (1.0)\r\n");  // subkeys in the order listed
  EXPECT_EQ(f.ScanDate, base::DateTime{46000});
}

TEST_F(MachineFactsTest, MacAddressNeedsTwoTransportsWithoutWmi) {
  EXPECT_EQ(Contact("PC1", dc::kName | dc::kMACAddress).facts.MACAddress, "");
  EXPECT_EQ(base::LastErrorText(), "MAC Address entry not found ");
  EXPECT_EQ(Contact("PC2", dc::kName | dc::kMACAddress).facts.MACAddress, "00-11-22-33-44-55");
  EXPECT_EQ(MacAddressOf(services, "PC2", false), "001122334455");
  // Through WMI a machine without WMI gives the failure's text.
  EXPECT_EQ(Contact("PC2", dc::kName | dc::kMACAddress | dc::kUseWMI).facts.MACAddress, kWmiNotAvailable);
}

TEST_F(MachineFactsTest, UnreachableMarkLeavesOnlyTheDescriptionWhichFindsNothing) {
  const ContactResult r = Contact("DOWN", dc::kAllOptions | dc::kName);
  EXPECT_NE(r.flags & dc::kUnreachable, 0u);
  EXPECT_EQ(r.facts.Description, "");
  EXPECT_EQ(r.facts.IPAddress, "");
  EXPECT_FALSE(r.facts.TimeOfDay);
  EXPECT_EQ(r.facts.BIOSSerialNumber, "");
  EXPECT_EQ(lab.OpenHandles(), 0u);
}

TEST_F(MachineFactsTest, ARegistryValueOfTheWrongKindEmptiesOnlyItsFact) {
  lab.Set("PC1", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
          MakeDwordValue("CurrentVersion", 6));
  const ContactResult r = Contact("PC1", dc::kName | dc::kOSVersion | dc::kProductID);
  EXPECT_EQ(r.facts.OSVersion, "");
  EXPECT_EQ(r.facts.ProductID, "55274-640-1234567-23800");
  EXPECT_EQ(lab.OpenHandles(), 0u);
}

TEST(MachineFactsRules, MegahertzMemoryAndCommaText) {
  for (const auto& [mhz, rounded] : {std::pair{2394, 2400}, {2013, 2000}, {2014, 2025}, {2089, 2100}, {2063, 2050}})
    EXPECT_EQ(RoundMegahertz(mhz), rounded) << mhz;
  EXPECT_EQ(PhysicalMemoryKilobytes(1073741824), 1048576);
  EXPECT_EQ(PhysicalMemoryKilobytes(1073741825), 1049600);
  EXPECT_EQ(CommaText({"jsmith", "Jane Doe", "a,b", "say \"hi\""}), "jsmith,\"Jane Doe\",\"a,b\",\"say \"\"hi\"\"\"");
}

}  // namespace
