#include "thermal/cooling/coolingworker.h"

#include "platform/prompt.h"

#include <exception>

int CoolingCalcThreadProc(const SCoolingCalcThreadParam& aParam)
{
    SCoolingRunResult result;
    if (!aParam.calc || !aParam.progress || !aParam.cancel)
    {
        result.status = SCoolingRunResult::kFailed;
        result.messageId = kCoolingMsgInternal;
    }
    else
    {
        // Nothing may leave the thread: an exception would end the program, and a dialog
        // waiting for the end would never hear of it.
        try
        {
            result = aParam.calc->Run(*aParam.progress, *aParam.cancel);
        }
        catch (...)
        {
            result = SCoolingRunResult{};
            result.status = SCoolingRunResult::kFailed;
            result.messageId = kCoolingMsgInternal;
        }
    }
    if (aParam.listener)
    {
        try
        {
            aParam.listener->RunEnded(result);
        }
        catch (...)
        {
            // A listener that cannot post has nobody left to tell.
        }
    }
    return result.status == SCoolingRunResult::kFailed ? result.messageId : 0;
}

CCoolingCalcThread::CCoolingCalcThread(std::unique_ptr<CCoolingCalc> aCalc, IProgress& aProgress,
                                       ICoolingRunListener& aListener)
    : m_calc(std::move(aCalc)), m_progress(aProgress), m_listener(aListener)
{
}

CCoolingCalcThread::~CCoolingCalcThread()
{
    RequestCancel();
    Join();
}

bool CCoolingCalcThread::Start()
{
    if (m_started || !m_calc)
        return false;
    m_started = true;
    m_running = true;
    m_thread = std::thread([this] {
        // A question the run asks (a damaged material file) waits for the user only until the
        // run is cancelled: whoever cancels it then waits for the thread to end.
        const CPromptStopScope        stopQuestions(m_cancel);
        const SCoolingCalcThreadParam param{m_calc.get(), &m_progress, &m_listener, &m_cancel};
        m_exitCode = CoolingCalcThreadProc(param);
        m_running = false;
    });
    return true;
}

void CCoolingCalcThread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}
