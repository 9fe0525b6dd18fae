import { AnimatePresence, motion } from 'motion/react';
import { useEffect, useState } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { openExternalUrl } from '../../bridge/external-links';
import { useTheme } from '../theme/theme-provider';
import { useReducedMotion } from '../theme/use-reduced-motion';
import { Icon } from './icon';
import { hitArea } from './hit-area';
import { saveWordsDesktopVideoUrl } from './guide-links';
import { useWindowSize } from './layout-metrics';
import { Button } from './button';

/** The video card's size in a window: at most 900 wide, 16:9 plus room for the controls. */
export function videoCardSize(windowWidth: number, windowHeight: number) {
  const width = Math.min(windowWidth - 40, 900);
  return { width, height: Math.min(windowHeight - 120, 0.5625 * width + 40) };
}

let videoPlayerAvailable: boolean | undefined;
/** Whether the web engine can play the how-to video; asked once per window. */
function hasVideoPlayer(): boolean {
  if (videoPlayerAvailable === undefined) {
    try {
      videoPlayerAvailable = document.createElement('video').canPlayType('video/mp4') !== '';
    } catch {
      videoPlayerAvailable = false;
    }
  }
  return videoPlayerAvailable;
}

export interface SaveWordsVideoModalProps {
  visible: boolean;
  onClose: () => void;
  /** The learner's target language, which picks the video's language. */
  language: string | null | undefined;
}

/** The how-to video of saving words; opened in the browser where the engine cannot play it. */
export function SaveWordsVideoModal({ visible, onClose, language }: SaveWordsVideoModalProps) {
  const theme = useTheme();
  const { t } = useTranslation('common');
  const reducedMotion = useReducedMotion();
  const windowSize = useWindowSize();
  const [player] = useState(() => (typeof document === 'undefined' ? false : hasVideoPlayer()));
  const videoUrl = saveWordsDesktopVideoUrl(language);

  useEffect(() => {
    if (!visible || player) return;
    void openExternalUrl(videoUrl);
    onClose();
  }, [visible, player, videoUrl, onClose]);

  const size = videoCardSize(windowSize.width, windowSize.height);
  const closeReach = hitArea(10);
  // Over the whole window, wherever the block that opens it stands (a list keeps what it
  // holds inside its own box).
  return createPortal(
    <AnimatePresence>
      {visible && player && (
        <motion.div
          key="save-words-video"
          initial={{ opacity: 0 }}
          animate={{ opacity: 1 }}
          exit={{ opacity: 0 }}
          transition={{ duration: reducedMotion ? 0 : 0.2 }}
          onClick={onClose}
          style={{
            position: 'fixed',
            inset: 0,
            zIndex: 1000,
            backgroundColor: 'rgba(0, 0, 0, 0.72)',
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
          }}
        >
          <div
            role="dialog"
            onClick={(event) => event.stopPropagation()}
            style={{
              position: 'relative',
              width: size.width,
              height: size.height,
              borderRadius: 16,
              overflow: 'hidden',
              backgroundColor: theme.colors.background,
            }}
          >
            <video
              src={videoUrl}
              controls
              autoPlay
              style={{ width: '100%', height: '100%', objectFit: 'contain' }}
            />
            <Button
              aria-label={t('close')}
              onPress={onClose}
              className={closeReach.className}
              style={{
                ...closeReach.style,
                position: 'absolute',
                top: 10,
                right: 10,
                width: 32,
                height: 32,
                borderRadius: 16,
                backgroundColor: theme.colors.background,
                display: 'flex',
                alignItems: 'center',
                justifyContent: 'center',
              }}
            >
              <Icon name="xmark" size={16} color={theme.colors.ink} />
            </Button>
          </div>
        </motion.div>
      )}
    </AnimatePresence>,
    document.body,
  );
}
