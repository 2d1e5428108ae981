// The "About" page: the logo, name, description and version, the FFmpeg notice, the update
// check and its result, the user guide, the bug report by mail and how to turn on logging.
#include <memory>

#include "app/BuildInfo.h"
#include "app/PlimoApp.h"
#include "app/SettingsPageParts.h"
#include "app/UpdateQuery.h"
#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "draw/PFont.h"
#include "draw/RichText.h"
#include "platform/SystemVersion.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIColorBox.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UILinkLabel.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Colour arguments for the labels: the version line, the link and the update result take this one,
// the Xolonium texts the next.
constexpr uint32 kLabelToken = 0xff0000;
constexpr uint32 kNormalText = 0xf30000;
constexpr int32 kLogoSize = 256;
constexpr const char* kCheckForUpdates = "['upda'] Check For Updates";
constexpr const char* kCheckHelp = "Press to check for updates on-line.\nInternet connection is required.";

constexpr const char* kFfmpegNotice =
    "Plimo runs the programs ffmpeg and ffprobe of the FFmpeg project to read video files\n"
    "when they are installed; it ships none of FFmpeg's programs or libraries.\n"
    "FFmpeg is a trademark of the originator of the FFmpeg project.\n"
    "We do not own FFmpeg; its owners can be found at [b]https://ffmpeg.org[/b].";

// A null font is passed on to the label as it is, just as the page's other labels are built with
// none.
UILabel* newXoloniumLabel(const char* text, uint32 style, float size)
{
    PFont* font = FontManager::Get()->GetFont("Xolonium", style, size, 0);
    auto* label = new UILabel(text, font, kNormalText, false);
    // The reference obtained from GetFont is given back here, after the label has been built with
    // the font; releasing it earlier could leave the constructor with a dead font.
    if (font != nullptr)
        font->Release();
    return label;
}

// A page button: at least as wide as the widest label's room, 10 to 60 pixels high, never
// stretching.
UIButton* newPageButton(const char* label, const char* help, UIButtonHandler handler)
{
    auto* button = new UIButton(label, std::move(handler));
    if (help != nullptr)
        button->SetHelpText(help);
    // The width comes from a fixed sample text, not from the button's own label, so the page's
    // buttons share one width rule however long their labels are.
    const float width = FontManager::Get()->TextWidth("AAAA Measure CPU Perfor");
    button->SetLayoutRule(0x400, width);
    button->SetLayoutRule(0x1000, 10);
    button->SetLayoutRule(0x2000, 60);
    button->FixSizeToPreferred();
    return button;
}

UIElement* logoRow()
{
    auto* row = new UIElement(1, "logo", 0, 0);
    PBitmap* logo = GetIcon('Plmr', 0xFFFFFF, kLogoSize, kLogoSize);
    auto* image = new UIImage(PRect(0, 0, kLogoSize, kLogoSize), logo, false);
    // Lower and upper limits are equal in both directions, which pins the picture to 256 by 256
    // whatever room the row gets.
    image->SetSizeLimits(kLogoSize, kLogoSize, kLogoSize, kLogoSize, 0, 0);
    row->AddChild(image);
    auto* texts = new UIElement(2, "about_texts", 0, 0);
    texts->SetSpacing(0);
    texts->AddChild(newXoloniumLabel("Plimo", 1, 90));
    texts->AddChild(newXoloniumLabel("File manager for media and metadata", 0, 14));
    texts->AddChild(new UILabel(
        PString::Format("Version %s (Built on %s)", PlimoVersionNumber(), PlimoBuildDate()).String(), nullptr,
        kLabelToken, false));
    auto* more = new UILinkLabel("(more \u00a9...)", nullptr, kLabelToken, UILinkLabel::kDefaultHoverColor, false);
    // The handler captures nothing and works from the link it is handed, so it holds no pointer
    // that could outlive the page.
    more->onClick = [](UILinkLabel* link) {
        UIWindowBase* window = link->Window();
        if (window == nullptr)
            return;
        // The notice is anchored at the middle of the link's lower edge: a frame from left 100 to
        // right 180 with bottom 40 gives the point (140, 40).
        const PRect frame = link->Frame();
        window->ShowMessage(PPoint((frame.left + frame.right) / 2, frame.bottom), 1, kFfmpegNotice, 2, false);
    };
    texts->AddChild(more);
    row->AddChild(texts);
    return row;
}

// The text is already percent-encoded for a mail link: Format turns each "%%0D%%0A" into "%0D%0A",
// an encoded line break. Passing the result through Format again would misread those percent
// signs.
PString bugReportBody()
{
    // Preset to zero, so a number that KernelVersion leaves untouched prints as 0 and not as
    // garbage.
    int major = 0, minor = 0, patch = 0;
    platform::KernelVersion(&major, &minor, &patch);
    return PString::Format("Plimo Version %s built %s%%0D%%0ALinux Version %d.%d.%d%%0D%%0A%%0D%%0AExplain issue here... ",
        PlimoVersionNumber(), PlimoBuildDate(), major, minor, patch);
}

PString troubleshootingText()
{
    PString text("Press [b]Ctrl-Alt-F10[/b] to enable or disable logging.\n"
                 "The log file is written into [b]<User Documents>/PlimoLog.txt[/b].\n"
                 "It includes useful information when Plimo does not work well or crashes.\n\n"
                 "Enable logging before executing the problematic operation.\n");
    // Without a mailbox the reader is asked to attach the log to the bug report instead. Both
    // variants stop without a full stop because the sentence goes on with "so that we can fix the
    // issues". The mailbox is escaped since it lands inside [b] markup.
    const char* mailbox = PlimoSupportMailbox();
    if (mailbox[0] != 0)
        text.AppendString(PString::Format("Please send the log file to [b]%s[/b]",
            RichText::Escape(mailbox).String()));
    else
        text.Append("Please attach the log file to your bug report");
    text.Append("\nso that we can fix the issues. Thank you!");
    return text;
}

} // namespace

UIElement* PlimoApp::PrepareAbout()
{
    // The state 2 matches no branch of UpdateCheckClicked, so the first press on a new page asks
    // for updates. If a 1 from an earlier page stayed, a button reading "Check For Updates" would
    // open the download page.
    fUpdateState = 2;
    UIColorBox* root = NewSettingsPageRoot(20);
    root->AddChild(logoRow());

    auto* updateRow = new UIElement(1, "update", 0, 0);
    UIButton* update = newPageButton(kCheckForUpdates, kCheckHelp, [this](UIButton* button) { UpdateCheckClicked(button); });
    auto* result = new UILabel("", nullptr, kLabelToken, false);
    // The label starts empty and gets its text after a check, so its limits leave it room to grow.
    result->SetSizeLimits(1, 64000, 1, 64000, 1, 0);
    updateRow->AddChild(update);
    updateRow->AddChild(result);
    root->AddChild(updateRow);
    fUpdateButton = update;
    fUpdateLabel = result;
    // Clears both pointers when the button leaves the page, so that a later check does not write
    // to a label that is gone. The comparison matters if a new page was prepared before the old
    // one is detached: the members then belong to the new button and must stay.
    update->SetDetachHandler([this, update](UIElement*) {
        if (fUpdateButton == update) {
            fUpdateButton = nullptr;
            fUpdateLabel = nullptr;
        }
    });

    // The click handler below keeps this pointer, not a copy of the text, so the string must live
    // as long as the button. The help text shows it escaped, while ShellOpen gets it raw.
    const char* guide = PlimoUserGuideAddress();
    root->AddChild(newPageButton("['book'] Open User Guide",
        PString::Format("Opens the user guide in the web browser:\n%s\nInternet connection may be required.",
            RichText::Escape(guide).String()).String(),
        [guide](UIButton*) { ShellOpen(guide); }));
    root->AddChild(newPageButton("['mail'] Send Bug Report",
        "Press this button to send us bug report in e-mail.\nPlease provide as much information as possible.\n"
        "Screenshots, crash dumps, screen capture ;) are welcome.",
        [](UIButton*) {
            // Title, version and kernel numbers are gathered when the button is pressed, not when
            // the page is built.
            SendMail(PlimoSupportMailbox(), PString::Format("%s Bug Report", PlimoWindowTitle()).String(),
                bugReportBody().String());
        }));
    root->AddChild(newPageButton("['wren'] Troubleshooting",
        "Click to learn how to enable and disable logging\nand where to find the log file.", [](UIButton* button) {
            UIWindowBase* window = button->Window();
            if (window == nullptr)
                return;
            // Anchored at the middle of the button's right edge: top 100, bottom 130 and right 300
            // give the point (300, 115).
            const PRect frame = button->Frame();
            window->ShowMessage(PPoint(frame.right, (frame.top + frame.bottom) / 2), 0, troubleshootingText(), 2,
                false);
        }));
    root->AddChild(new UIElement(PRect(0, 0, 1, 1), "filler", 0, 1, 64000, 1, 64000, 1, 1));
    root->AddChild(new UIElement(PRect(0, 0, 1, 1), "filler", 0, 1, 64000, 1, 64000, 1, 1));
    return root;
}

// Takes ownership and destroys the query held before. Passing null makes the next check fall back
// to NoUpdateService.
void PlimoApp::SetUpdateQuery(std::unique_ptr<UpdateQuery> query)
{
    fUpdateQuery = std::move(query);
}

// One button serves two purposes, chosen by fUpdateState: at 1 a press opens the download page, at
// any other value it runs a check. After "up to date" or an error the next press therefore asks
// again.
void PlimoApp::UpdateCheckClicked(UIElement* element)
{
    if (fUpdateState == 1) {
        char address[512];
        // An empty address opens nothing. Either way the state stays 1, so further presses come
        // back here until the page is prepared anew.
        UnscrambleDownloadPage(address, sizeof address);
        if (address[0] != 0)
            ShellOpen(address);
        return;
    }
    if (!fUpdateQuery)
        fUpdateQuery = std::make_unique<NoUpdateService>();
    // The press waits until Ask returns, and the answer goes through CheckedUpdateAnswer before
    // its status or version is used.
    const UpdateAnswer answer = CheckedUpdateAnswer(fUpdateQuery->Ask());
    fUpdateState = answer.status;
    auto* button = dynamic_cast<UIButton*>(element);
    // The result label is paired with the button that PrepareAbout stored. For any other element
    // the label stays null and no text is written, though the new state is kept.
    UILabel* label = button != nullptr && button == fUpdateButton ? fUpdateLabel : nullptr;
    if (answer.status == 1) {
        if (label != nullptr)
            label->SetText(PString::Format("New update is available: %s", answer.version.String()).String());
        if (button != nullptr) {
            // From now on the button downloads, in step with the state 1 stored above, so its
            // label and help text change together.
            button->SetLabel(PString("['DL!!'] Download Update"));
            button->SetHelpText("Open the update URL in your web browser.\nThe installer is not executed.\n"
                                "Quit Plimo and install the update\nover the current version.");
        }
    } else if (answer.status < 0) {
        if (label != nullptr)
            label->SetText("Error connecting to server.");
    } else if (answer.status == 0) {
        if (label != nullptr)
            label->SetText("Plimo is up to date.");
    }
}
